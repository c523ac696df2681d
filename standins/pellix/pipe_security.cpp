/*
 * Ties pipes to the user the process runs as. The user's SID is read from the process token once
 * and kept; from it come the text used in names, the security attributes for creating objects, and
 * the owner check on opened handles. When the SID can't be read, the text is empty, the attributes
 * are null and the owner check fails.
 */
#include "pellix/pipe_security.h"

#include "common/handle.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

namespace pellix {
namespace {

std::vector<BYTE> CurrentUserToken() {
    rz::UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    // The first call only reports the size needed, since the SID's length varies; this one fills
    // the buffer.
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    return buffer;
}

PSID CurrentUserSidBinary() {
    // The returned SID points into this buffer, so it has to be static and stay unchanged.
    static const std::vector<BYTE> token = CurrentUserToken();
    return token.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(token.data())->User.Sid;
}

struct LocalFreeDeleter {
    void operator()(void* p) const noexcept { ::LocalFree(p); }
};

}  // namespace

const std::wstring& CurrentUserSid() {
    static const std::wstring sid = [] {
        std::wstring text;
        LPWSTR raw = nullptr;
        if (PSID binary = CurrentUserSidBinary(); binary && ::ConvertSidToStringSidW(binary, &raw)) {
            text = raw;
            ::LocalFree(raw);
        }
        return text;
    }();
    return sid;
}

SECURITY_ATTRIBUTES* UserOnlyAttributes() {
    // A protected DACL with one entry: full access for the owner's SID. Nothing is inherited.
    static const std::unique_ptr<void, LocalFreeDeleter> descriptor = []() -> std::unique_ptr<void, LocalFreeDeleter> {
        if (CurrentUserSid().empty()) return nullptr;
        // The owner is set explicitly because an elevated process may otherwise create objects
        // owned by the Administrators group, which IsOwnedByCurrentUser would reject.
        const std::wstring sddl = L"O:" + CurrentUserSid() + L"D:P(A;;GA;;;" + CurrentUserSid() + L")";
        PSECURITY_DESCRIPTOR raw = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &raw, nullptr))
            return nullptr;
        return std::unique_ptr<void, LocalFreeDeleter>(raw);
    }();
    // Shared by all callers and valid until the process exits, so nobody may free or change it.
    static SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), descriptor.get(), FALSE};
    return descriptor ? &attributes : nullptr;
}

bool IsOwnedByCurrentUser(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (::GetSecurityInfo(handle, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &raw) != ERROR_SUCCESS)
        return false;
    // The owner SID points into this descriptor, which must therefore live until the comparison is
    // done.
    const std::unique_ptr<void, LocalFreeDeleter> descriptor(raw);
    const PSID self = CurrentUserSidBinary();
    return owner && self && ::EqualSid(owner, self);
}

}  // namespace pellix
