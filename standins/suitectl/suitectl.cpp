// suitectl: the suite's command line for people and tests.
//
//   suitectl call OBJECT METHOD [NAME=VALUE]...   runs a method, prints its result and its output
//   suitectl fire EVENT [NAME=VALUE]...           sends an event to every subscriber
//   suitectl watch EVENT [COUNT]                  prints each event as it arrives, COUNT of them
//   suitectl command TEXT                         hands a command string to the tray host's module
//   suitectl stop                                 stops the tray host and waits until it has ended
//   suitectl game start|end [NAME=VALUE]...       starts or ends game mode in the host's detection
//   suitectl noint start|end                      starts or ends no-interrupt mode there
//   suitectl olympic SECONDS                      holds the event skin's open signal that long
//
// A VALUE that is a whole number travels as an integer; NAME:s=VALUE sends it as text;
// NAME:bag=N1=V1,N2:s=V2 sends the text form of a bag holding those values, as the tip manager's
// "param" and "config" are. Exit codes:
// 0 success, 1 the call or event failed (or the host did not end), 2 wrong usage, 3 no library, no
// such service or no host running.
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/text.h"
#include "suite/ombrel.h"
#include "suitectl/bag_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

enum Exit { kSuccess = 0, kFailed = 1, kUsage = 2, kMissing = 3 };

constexpr wchar_t kUsageText[] =
    L"usage:\n"
    L"  suitectl call OBJECT METHOD [NAME=VALUE]...\n"
    L"  suitectl fire EVENT [NAME=VALUE]...\n"
    L"  suitectl watch EVENT [COUNT]\n"
    L"  suitectl command TEXT\n"
    L"  suitectl stop\n"
    L"  suitectl game start|end [NAME=VALUE]...\n"
    L"  suitectl noint start|end\n"
    L"  suitectl olympic SECONDS\n"
    L"A VALUE that is a whole number is sent as an integer; NAME:s=VALUE sends it as text;\n"
    L"NAME:bag=N1=V1,N2:s=V2 sends the text form of a bag of those values.\n";

std::mutex g_outputLock;

void Write(DWORD stream, const std::wstring& text) {
    const std::string utf8 = rz::WideToUtf8(text);
    std::lock_guard guard(g_outputLock);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(stream), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}
void Out(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, text); }
void Err(const std::wstring& text) { Write(STD_ERROR_HANDLE, text); }

int Usage(const std::wstring& complaint) {
    Err(complaint + L"\n" + kUsageText);
    return kUsage;
}

std::optional<int32_t> WholeNumber(const std::wstring& text) {
    if (text.empty()) return std::nullopt;
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != L'\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

bool EndsWith(const std::wstring& text, const wchar_t* suffix) {
    const size_t length = std::wcslen(suffix);
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

// Puts one NAME=VALUE argument into `bag`; false, with the complaint, on a malformed one.
bool SetArgument(pellix::IParamBag* bag, const std::wstring& argument, std::wstring& complaint) {
    const size_t equals = argument.find(L'=');
    if (equals == std::wstring::npos || equals == 0) {
        complaint = L"not NAME=VALUE: " + argument;
        return false;
    }
    std::wstring name = argument.substr(0, equals);
    std::wstring value = argument.substr(equals + 1);
    bool asText = false;
    if (EndsWith(name, L":bag")) {
        name.resize(name.size() - 4);
        KPellixParams inner;
        if (!inner.Bag()) {
            complaint = L"the library made no bag for " + name;
            return false;
        }
        for (size_t start = 0; start < value.size();) {
            const size_t comma = std::min(value.find(L',', start), value.size());
            if (!SetArgument(inner.Bag(), value.substr(start, comma - start), complaint)) return false;
            start = comma + 1;
        }
        value = inner.Bag()->ToText();
        asText = true;
    } else if (EndsWith(name, L":s")) {
        name.resize(name.size() - 2);
        asText = true;
    }
    const auto number = asText ? std::nullopt : WholeNumber(value);
    const bool stored =
        bag && (number ? bag->SetInt(name.c_str(), *number) == 1 : bag->SetString(name.c_str(), value.c_str()) == 1);
    if (!stored) {
        complaint = L"the library refused the value " + name;
        return false;
    }
    return true;
}

// Puts NAME=VALUE arguments into the call's input; false, with the complaint, on a malformed one.
bool SetArguments(KPellixIpcCall& call, int argc, wchar_t** argv, int first, std::wstring& complaint) {
    for (int i = first; i < argc; ++i)
        if (!SetArgument(call.Input(), argv[i], complaint)) return false;
    return true;
}

bool LibraryPresent() {
    if (KPellixLibrary().DllQueryInterface()) return true;
    Err(L"pellix.dll is missing: it is looked for beside suitectl and in the suite's folder\n");
    return false;
}

int RunMethod(const wchar_t* object, const wchar_t* method, int argc, wchar_t** argv, int first,
              std::initializer_list<std::pair<const wchar_t*, int32_t>> fixed = {}) {
    if (!LibraryPresent()) return kMissing;
    KPellixIpcCall call(object);
    std::wstring complaint;
    if (!SetArguments(call, argc, argv, first, complaint)) return Usage(complaint);
    for (const auto& [name, value] : fixed) call.SetInt(name, value);
    const int result = call.Call(method);
    if (result == pellix::kNotServed) {
        Err(rz::Format(L"no service named \"%s\" is running\n", object));
        return kMissing;
    }
    Out(rz::Format(L"result %d\n", result));
    if (result == 0) Out(ListBag(call.Output()));
    return result == 0 ? kSuccess : kFailed;
}

int RunCall(int argc, wchar_t** argv) {
    if (argc < 4) return Usage(L"call needs an object and a method");
    return RunMethod(argv[2], argv[3], argc, argv, 4);
}

// Game mode and no-interrupt mode are the host's detection service's to keep: it signals their
// events while they last and announces them.
int RunMode(int argc, wchar_t** argv) {
    const std::wstring mode = argv[1];
    const std::wstring verb = argc >= 3 ? argv[2] : L"";
    if (verb != L"start" && verb != L"end") return Usage(mode + L" needs start or end");
    const bool start = verb == L"start";
    if (mode == L"game") {
        return RunMethod(L"KGameDetect", start ? L"EnterGameModeManually" : L"LeaveGameModeManually", argc, argv, 3);
    }
    if (argc > 3) return Usage(L"noint takes nothing after start or end");
    return RunMethod(L"KGameDetect", L"SetNoInterrupt", argc, argv, 3, {{L"on", start ? 1 : 0}});
}

int RunFire(int argc, wchar_t** argv) {
    if (argc < 3) return Usage(L"fire needs an event name");
    if (!LibraryPresent()) return kMissing;
    KPellixIpcCall call(nullptr);
    std::wstring complaint;
    if (!SetArguments(call, argc, argv, 3, complaint)) return Usage(complaint);
    const int result = call.Fire(argv[2]);
    Out(rz::Format(L"result %d\n", result));
    return result == 0 ? kSuccess : kFailed;
}

class Watcher {
public:
    explicit Watcher(long count) : m_left(count), m_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    HANDLE Done() const { return m_done; }

    int32_t OnEvent(const wchar_t* event, pellix::IParamBag* params, int32_t) {
        Out(rz::Format(L"event %s\n", event) + ListBag(params));
        std::lock_guard guard(m_lock);
        if (m_left > 0 && --m_left == 0) ::SetEvent(m_done);
        return 0;
    }

private:
    std::mutex m_lock;
    long m_left;
    HANDLE m_done;
};

int RunWatch(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 4) return Usage(L"watch needs an event name and at most a count");
    long count = 0;
    if (argc == 4) {
        const auto number = WholeNumber(argv[3]);
        if (!number || *number <= 0) return Usage(L"the count must be a positive number");
        count = *number;
    }
    if (!LibraryPresent()) return kMissing;
    static Watcher watcher(count);
    if (!SubscribeIpcEvent(argv[2], &watcher, &Watcher::OnEvent)) {
        Err(L"the library refused the subscription\n");
        return kFailed;
    }
    Out(rz::Format(L"watching %s\n", argv[2]));
    ::WaitForSingleObject(watcher.Done(), INFINITE);
    UnsubscribeIpcEvent(argv[2], &watcher, &Watcher::OnEvent);
    return kSuccess;
}

// The host stops its module before it ends, which takes a moment; this is far beyond it.
constexpr DWORD kHostEndMs = 30000;

int RunCommand(int argc, wchar_t** argv) {
    if (argc != 3) return Usage(L"command takes one text (quote it when it holds blanks)");
    const HWND host = ::FindWindowW(suite::kOmbrelWindowClass, nullptr);
    if (!host) {
        Err(L"no tray host is running\n");
        return kMissing;
    }
    const std::wstring text = argv[2];
    COPYDATASTRUCT data = {suite::kOmbrelCommandString, static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                           const_cast<wchar_t*>(text.data())};
    DWORD_PTR taken = FALSE;
    if (!::SendMessageTimeoutW(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kHostEndMs,
                               &taken) ||
        !taken) {
        Err(L"the tray host did not take the command\n");
        return kFailed;
    }
    Out(L"the tray host took the command\n");
    return kSuccess;
}

// Another program of the suite keeps "Global\KOlympicMode_Open" signalled while the event skin
// is wanted; this stands in for it. The named event lives as long as a handle to it does.
int RunOlympic(int argc, wchar_t** argv) {
    const long seconds = argc == 3 ? std::wcstol(argv[2], nullptr, 10) : 0;
    if (seconds <= 0) return Usage(L"olympic needs a number of seconds");
    const rz::UniqueHandle open(::CreateEventW(nullptr, TRUE, TRUE, L"Global\\KOlympicMode_Open"));
    if (!open) return kFailed;
    Out(rz::Format(L"olympic open for %d s\n", int(seconds)));
    ::Sleep(DWORD(seconds) * 1000);
    return kSuccess;
}

int RunStop(int argc) {
    if (argc != 2) return Usage(L"stop takes no arguments");
    const HWND host = ::FindWindowW(suite::kOmbrelWindowClass, nullptr);
    DWORD processId = 0;
    if (host) ::GetWindowThreadProcessId(host, &processId);
    rz::UniqueHandle process(processId ? ::OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr);
    if (!host || !process) {
        Err(L"no tray host is running\n");
        return kMissing;
    }
    ::PostMessageW(host, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.get(), kHostEndMs) != WAIT_OBJECT_0) {
        Err(L"the tray host did not end\n");
        return kFailed;
    }
    Out(L"the tray host has ended\n");
    return kSuccess;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage(L"no command given");
    const std::wstring command = argv[1];
    if (command == L"call") return RunCall(argc, argv);
    if (command == L"fire") return RunFire(argc, argv);
    if (command == L"watch") return RunWatch(argc, argv);
    if (command == L"stop") return RunStop(argc);
    if (command == L"command") return RunCommand(argc, argv);
    if (command == L"game" || command == L"noint") return RunMode(argc, argv);
    if (command == L"olympic") return RunOlympic(argc, argv);
    return Usage(L"unknown command: " + command);
}
