#include "support/served_component.h"

#include "common/pellix/ipc_interface.h"

namespace rz::test {

class ServedComponent::Method final : public pellix::IMethod {
public:
    Method(ServedComponent* owner, std::wstring name) : m_owner(owner), m_name(std::move(name)) {}
    void Release() override { delete this; }
    int32_t Exec(pellix::IParamBag* in, pellix::IParamBag*) override { return m_owner->OnCall(m_name, in); }

private:
    ServedComponent* m_owner;
    std::wstring m_name;
};

ServedComponent::ServedComponent(std::wstring object, std::vector<std::wstring> methods, std::vector<std::wstring> ints)
    : m_object(std::move(object)), m_ints(std::move(ints)) {
    pellix::IServer* server = GetIpcInterface();
    if (!server) return;
    for (const std::wstring& method : methods)
        server->RegisterMethod(m_object.c_str(), method.c_str(), new Method(this, method));
    m_serving = server->StartServing(m_object.c_str()) == 0;
}

ServedComponent::~ServedComponent() {
    if (pellix::IServer* server = GetIpcInterface()) server->RemoveObject(m_object.c_str());
}

int32_t ServedComponent::OnCall(const std::wstring& method, pellix::IParamBag* in) {
    Call call{method, {}};
    for (const std::wstring& name : m_ints)
        call.ints[name] = in && in->Has(name.c_str()) ? in->GetInt(name.c_str(), -1) : -1;
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
    return 0;
}

std::vector<ServedComponent::Call> ServedComponent::Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
}

std::vector<int> ServedComponent::Values(const std::wstring& name) {
    std::vector<int> values;
    for (const Call& call : Calls())
        if (const auto it = call.ints.find(name); it != call.ints.end() && it->second != -1)
            values.push_back(it->second);
    return values;
}

}  // namespace rz::test
