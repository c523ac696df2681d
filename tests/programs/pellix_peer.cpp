// pellix_peer OBJECT READY-EVENT: another process for the messaging tests. It serves OBJECT with
// methods that answer, stall, die or answer too much, signals READY-EVENT once it serves, and then
// waits until the test ends it.
//
//   Echo   copies its input to its output, adds "echoed" = 1 and fires "PellixPeerEchoed" with the input
//   Hang   never answers
//   Exit   ends the process in the middle of the call
//   Big    answers a binary "blob" of "size" bytes
//
// The event "OBJECT.quit" ends the process from its handler, with exit code 8.
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/pellix/pellix_exec_wrap.h"

#include <string>

#include <vector>

namespace {

class Peer {
public:
    int32_t Echo(pellix::IParamBag* in, pellix::IParamBag* out) {
        in->CopyTo(out);
        out->SetInt(L"echoed", 1);
        KPellixIpcCall event(nullptr);
        in->CopyTo(event.Input());
        return event.Fire(L"PellixPeerEchoed");
    }
    int32_t Hang(pellix::IParamBag*, pellix::IParamBag*) {
        ::WaitForSingleObject(m_never.get(), INFINITE);
        return 0;
    }
    int32_t Exit(pellix::IParamBag*, pellix::IParamBag*) { ::ExitProcess(7); }
    int32_t Quit(const wchar_t*, pellix::IParamBag*, int32_t) { ::ExitProcess(8); }
    int32_t Big(pellix::IParamBag* in, pellix::IParamBag* out) {
        const std::vector<uint8_t> blob(static_cast<size_t>(in->GetInt(L"size", 0)), 0x5A);
        return out->SetBinary(L"blob", blob.data(), static_cast<uint32_t>(blob.size())) ? 0 : 1;
    }

private:
    rz::UniqueHandle m_never{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    pellix::IServer* server = GetIpcInterface();
    if (!server) return 3;
    static Peer peer;
    const wchar_t* object = argv[1];
    server->RegisterMethod(object, L"Echo", PellixExecWrap<Peer>::Create(&peer, &Peer::Echo));
    server->RegisterMethod(object, L"Hang", PellixExecWrap<Peer>::Create(&peer, &Peer::Hang));
    server->RegisterMethod(object, L"Exit", PellixExecWrap<Peer>::Create(&peer, &Peer::Exit));
    server->RegisterMethod(object, L"Big", PellixExecWrap<Peer>::Create(&peer, &Peer::Big));
    if (!SubscribeIpcEvent((std::wstring(object) + L".quit").c_str(), &peer, &Peer::Quit)) return 6;
    if (server->StartServing(object) != pellix::kOk) return 4;
    rz::UniqueHandle ready(::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]));
    if (!ready || !::SetEvent(ready.get())) return 5;
    rz::UniqueHandle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ::WaitForSingleObject(never.get(), INFINITE);
    return 0;
}
