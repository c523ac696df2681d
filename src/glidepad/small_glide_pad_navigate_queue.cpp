#include "common/posted.h"
#include "glidepad/ball_messages.h"
#include "glidepad/small_glide_pad.h"

int KSmallGlidePad::Navigate(rz::IBundle* in, rz::IBundle* out, void* callback) {
    if (IsPageReady()) return OnNavigate(in, out);
    if (!m_navigateQueue) m_navigateQueue = std::make_unique<KAsynNavigateParamsMgr<KSmallGlidePad>>(this);
    m_navigateQueue->Push(in, out, static_cast<suite::INavigateCallback*>(callback));
    return 1;
}

void KSmallGlidePad::ReplayNavigateQueue() {
    if (!m_navigateQueue) return;
    m_navigateQueue->Drain();
    m_navigateQueue.reset();
}

void KSmallGlidePad::DiscardNavigateQueue() { m_navigateQueue.reset(); }

void KSmallGlidePad::PostCommandString(const wchar_t* text) {
    if (!text) return;
    std::lock_guard lock(m_pendingLock);
    if (m_publishedWindow) {
        rz::PostOwned(m_publishedWindow, WM_GLIDEPAD_COMMAND_STRING, 0, std::make_unique<std::wstring>(text));
        return;
    }
    m_pendingCommand = text;
}

void KSmallGlidePad::SetPendingCommand(std::wstring text) {
    std::lock_guard lock(m_pendingLock);
    m_pendingCommand = std::move(text);
}

std::wstring KSmallGlidePad::PendingCommand() {
    std::lock_guard lock(m_pendingLock);
    return m_pendingCommand;
}

void KSmallGlidePad::PublishWindow(HWND window) {
    std::lock_guard lock(m_pendingLock);
    m_publishedWindow = window;
}

HWND KSmallGlidePad::PublishedWindow() {
    std::lock_guard lock(m_pendingLock);
    return m_publishedWindow;
}
