# How the module's own code is built: one static library a folder, warnings on, the same flags everywhere.
add_library(kgp_flags INTERFACE)
target_compile_definitions(kgp_flags INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
    _WIN32_WINNT=0x0601 WINVER=0x0601 _GLIBCXX_ASSERTIONS)
target_compile_options(kgp_flags INTERFACE -Wall -Wextra $<$<BOOL:${KGP_WERROR}>:-Werror>
    $<$<BOOL:${KGP_UBSAN}>:-fsanitize=undefined -fsanitize-undefined-trap-on-error>)
target_include_directories(kgp_flags INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)

# kgp_library(NAME FOLDER [DEPENDS libs...]): every .cpp below src/FOLDER, as one static library.
function(kgp_library name folder)
    cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC kgp_flags ${A_DEPENDS})
endfunction()

# kgp_test(NAME FOLDER [DEPENDS libs...]): every .cpp below tests/FOLDER, as one GoogleTest program
# that CTest runs under Wine with a prefix and a display of its own.
function(kgp_test name folder)
    cmake_parse_arguments(A "" "TIMEOUT" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE kgp_flags ${A_DEPENDS} kgp_test_support gmock gtest)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KGP_TEST_DIR})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 300)
    endif()
    add_test(NAME ${KGP_TARGET}.${name}
        COMMAND ${CMAKE_SOURCE_DIR}/tools/run-test ${KGP_TARGET} $<TARGET_FILE:${name}>)
    math(EXPR inner "${A_TIMEOUT} - 20")
    set_tests_properties(${KGP_TARGET}.${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
        ENVIRONMENT "KGP_SUITE_DIR=${KGP_SUITE_DIR};KGP_TEST_TIMEOUT=${inner}")
endfunction()

# kgp_symbols_apart(TARGET): the debug information sits in an image, where a loader may read it in
# with the code: the installed file goes without it, and build/symbols/ keeps it for the debugger.
function(kgp_symbols_apart target)
    set(symbols ${CMAKE_BINARY_DIR}/symbols/$<TARGET_FILE_NAME:${target}>.debug)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/symbols
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()

# kgp_symbols_apart_here(): the same for every program and library of the current folder.
function(kgp_symbols_apart_here)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
            kgp_symbols_apart(${target})
        endif()
    endforeach()
endfunction()
