// One conversation of a caller: calls to the object it is bound to, and events. A call to an object
// that this process serves runs on the caller's thread; any other goes over the object's pipe.
#pragma once

#include "suite/pellix.h"

#include <memory>
#include <string>

namespace pellix {

class Conversation final : public ICall {
public:
    Conversation();

    void Release() override;
    int32_t Bind(const wchar_t* object) override;
    void Close() override;
    int32_t Call(const wchar_t* method, IParamBag* in, IParamBag* out) override;
    int32_t Fire(const wchar_t* event, IParamBag* in, IParamBag* reserved, int32_t flags) override;
    void SetTimeout(uint32_t milliseconds) override;
    int32_t WaitDelivered(uint32_t milliseconds) override;

private:
    struct Deliveries;

    std::wstring m_object;
    uint32_t m_timeoutMs = 10000;
    std::shared_ptr<Deliveries> m_deliveries;
};

}  // namespace pellix
