/*
 * Builds the names under which pipes and shared kernel objects are opened, each from the user's
 * SID and a suffix. Object names are free text, so NameComponent escapes or hashes them before
 * they go in. Two sides meet only when their strings match exactly.
 */
#include "pellix/names.h"

#include "common/text.h"

namespace pellix {
namespace {

constexpr size_t kLongestComponent = 120;

bool IsSafe(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' ||
           c == L'.' || c == L'{' || c == L'}';
}

}  // namespace

uint64_t NameHash(std::wstring_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : name) {
        hash ^= static_cast<uint16_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::wstring NameComponent(std::wstring_view name) {
    std::wstring out;
    for (wchar_t c : name) {
        // The percent sign is itself escaped, so an escape can't be confused with literal text: "a
        // b" becomes a%0020b and "%" becomes %0025.
        if (IsSafe(c))
            out += c;
        else
            out += rz::Format(L"%%%04X", static_cast<unsigned>(static_cast<uint16_t>(c)));
    }
    // The limit counts escaped characters: 24 escapes make 120 and stay, 25 make 125 and become
    // "#" plus 16 hex digits.
    if (out.size() > kLongestComponent) out = rz::Format(L"#%016I64X", static_cast<int64_t>(NameHash(name)));
    return out;
}

std::wstring ObjectPipeName(std::wstring_view userSid, std::wstring_view object) {
    return L"\\\\.\\pipe\\pellix-" + std::wstring(userSid) + L"-object-" + NameComponent(object);
}

std::wstring ObjectClaimName(std::wstring_view userSid, std::wstring_view object) {
    return L"Global\\pellix-" + std::wstring(userSid) + L"-object-" + NameComponent(object);
}

std::wstring ProcessPipeName(std::wstring_view userSid, DWORD processId, uint64_t started) {
    return L"\\\\.\\pipe\\pellix-" + std::wstring(userSid) +
           rz::Format(L"-process-%u-%016I64X", static_cast<unsigned>(processId), static_cast<int64_t>(started));
}

std::wstring DirectoryName(std::wstring_view userSid) {
    return L"Local\\pellix-" + std::wstring(userSid) + L"-directory";
}

std::wstring DirectoryLockName(std::wstring_view userSid) {
    return L"Local\\pellix-" + std::wstring(userSid) + L"-directory-lock";
}

}  // namespace pellix
