#include "common/pellix/ipc_interface.h"

#include "common/pellix/k_pellix_library.h"

namespace {

// Released when the module unloads; the library itself stays loaded.
class ServerHolder {
public:
    ServerHolder() : m_server(static_cast<pellix::IServer*>(KPellixLibrary().Query(pellix::kServerId))) {}
    ~ServerHolder() {
        if (m_server) m_server->Release();
    }
    [[nodiscard]] pellix::IServer* get() const { return m_server; }

private:
    pellix::IServer* m_server;
};

}  // namespace

pellix::IServer* GetIpcInterface() {
    static const ServerHolder holder;
    return holder.get();
}
