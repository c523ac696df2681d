// Accepts connections on one pipe name and hands each connected instance to a thread of its own,
// until stopped. Instances admit the current user only and no remote client. The listeners of a
// process share one accepting thread (a thread costs a process about a megabyte under Wine), which
// ends with the last listener.
#pragma once

#include "common/handle.h"

#include <functional>
#include <memory>
#include <string>

namespace pellix {

class PipeListener {
public:
    using Handler = std::function<void(rz::UniqueFile pipe)>;

    // The first instance of `pipeName`; invalid when the name is taken by another process (the
    // last error is then ERROR_ACCESS_DENIED) or cannot be made.
    [[nodiscard]] static rz::UniqueFile CreateFirstInstance(const std::wstring& pipeName);

    // Starts accepting on `firstInstance`. `handler` runs on a new thread for every connection.
    PipeListener(std::wstring pipeName, rz::UniqueFile firstInstance, Handler handler);
    // Stops accepting and waits for the accepting thread; connections already handed over go on.
    ~PipeListener();
    PipeListener(const PipeListener&) = delete;
    PipeListener& operator=(const PipeListener&) = delete;

    struct Entry;
    struct Acceptor;

private:
    std::shared_ptr<Acceptor> m_acceptor;
    std::shared_ptr<Entry> m_entry;
};

}  // namespace pellix
