// The library's one export.
#include "pellix/conversation.h"
#include "pellix/param_bag.h"
#include "pellix/server.h"

#include <new>

// Turns an interface id into an object. Each request for a bag or a call gets a new one, while the
// server is a single shared instance. A null or unknown id yields null.
extern "C" void* __stdcall DllQueryInterface(const GUID* id) {
    if (!id) return nullptr;
    if (::IsEqualGUID(*id, pellix::kParamBagId))
        return static_cast<pellix::IParamBag*>(new (std::nothrow) pellix::ParamBag());
    if (::IsEqualGUID(*id, pellix::kCallId))
        return static_cast<pellix::ICall*>(new (std::nothrow) pellix::Conversation());
    if (::IsEqualGUID(*id, pellix::kServerId)) return static_cast<pellix::IServer*>(&pellix::Server::Instance());
    return nullptr;
}
