# The open libraries, built from the sources that tools/setup unpacks, with our flags but not our warnings.
set(TP ${KGP_THIRD_PARTY})

file(GLOB SQUIRREL_SOURCES ${TP}/squirrel3/squirrel/*.cpp ${TP}/squirrel3/sqstdlib/*.cpp)
add_library(squirrel STATIC ${SQUIRREL_SOURCES})
target_include_directories(squirrel SYSTEM PUBLIC ${TP}/squirrel3/include)
target_compile_definitions(squirrel PUBLIC SQUNICODE)
target_compile_options(squirrel PRIVATE -fno-strict-aliasing -w)
set_target_properties(squirrel PROPERTIES CXX_STANDARD 11)

add_library(nanosvg INTERFACE)
target_include_directories(nanosvg SYSTEM INTERFACE ${TP}/nanosvg/src)

add_library(tinyxml STATIC ${TP}/tinyxml/tinyxml.cpp ${TP}/tinyxml/tinystr.cpp
    ${TP}/tinyxml/tinyxmlerror.cpp ${TP}/tinyxml/tinyxmlparser.cpp)
target_include_directories(tinyxml SYSTEM PUBLIC ${TP}/tinyxml)
target_compile_definitions(tinyxml PUBLIC TIXML_USE_STL)
target_compile_options(tinyxml PRIVATE -w)

add_library(tinyxml2 STATIC ${TP}/tinyxml2/tinyxml2.cpp)
target_include_directories(tinyxml2 SYSTEM PUBLIC ${TP}/tinyxml2)
target_compile_options(tinyxml2 PRIVATE -w)

# zlib itself is Debian's MinGW build; minizip comes from zlib's source.
find_library(KGP_ZLIB NAMES libz.a z REQUIRED)
add_library(minizip STATIC ${TP}/zlib/contrib/minizip/unzip.c ${TP}/zlib/contrib/minizip/ioapi.c
    ${TP}/zlib/contrib/minizip/iowin32.c ${TP}/zlib/contrib/minizip/zip.c)
target_include_directories(minizip SYSTEM PUBLIC ${TP}/zlib/contrib/minizip)
target_compile_options(minizip PRIVATE -w)
target_link_libraries(minizip PUBLIC ${KGP_ZLIB})

# GoogleTest, from Debian's source package.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
