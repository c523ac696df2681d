# The suite's folder for the x86_64 build: the same sources, run at full speed under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KGP_TRIPLE x86_64-w64-mingw32)
set(KGP_TARGET x64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
