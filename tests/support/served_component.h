// A suite component served in the test's own process: every call of its methods is kept with the
// integers the test asks about, so that a test sees what the module told the component. The
// messaging library must be loaded before the first component is made.
#pragma once

#include "suite/pellix.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rz::test {

class ServedComponent {
public:
    // One call: the method's name and the integers asked about, -1 for one the call lacked.
    struct Call {
        std::wstring method;
        std::map<std::wstring, int> ints;
    };

    // Serves `object` with each method of `methods`, keeping the integers named `ints`.
    ServedComponent(std::wstring object, std::vector<std::wstring> methods, std::vector<std::wstring> ints);
    ~ServedComponent();
    ServedComponent(const ServedComponent&) = delete;
    ServedComponent& operator=(const ServedComponent&) = delete;

    [[nodiscard]] bool Serving() const { return m_serving; }
    [[nodiscard]] std::vector<Call> Calls();
    // The integer `name` of every call that has it, in their order.
    [[nodiscard]] std::vector<int> Values(const std::wstring& name);

private:
    class Method;
    int32_t OnCall(const std::wstring& method, pellix::IParamBag* in);

    std::wstring m_object;
    std::vector<std::wstring> m_ints;
    std::mutex m_lock;
    std::vector<Call> m_calls;
    bool m_serving = false;
};

}  // namespace rz::test
