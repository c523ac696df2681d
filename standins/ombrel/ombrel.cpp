// ombrel.exe: the suite's tray host, as a stand-in. It loads kglidepad.dll from its own folder and
// runs it until its window is closed (`suitectl stop`) or the user chooses Exit in its tray menu.
#include "common/thread_stack.h"
#include "ombrel_host.h"

int wmain() {
    rz::ReleaseUnusedStack();
    return ombrel::OmbrelHost().Run();
}
