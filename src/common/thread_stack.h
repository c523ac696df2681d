// Handing back the untouched part of a new thread's stack.
#pragma once

namespace rz {

// Tells the system that the committed stack pages well below the caller's frame hold nothing, so
// that it may drop them. Under Wine every new thread starts with the top megabyte of its stack
// written over, which would otherwise stay resident for the thread's whole life; on Windows only
// touched pages are committed and there is nothing to hand back. Call it early in a new thread.
void ReleaseUnusedStack();

}  // namespace rz
