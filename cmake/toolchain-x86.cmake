# The product: 32-bit Windows. SSE2 arithmetic, so that both targets round alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KGP_TRIPLE i686-w64-mingw32)
set(KGP_TARGET x86)
set(KGP_ARCH_FLAGS "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
