# The fuzz soak (tools/soak/fuzz.cpp): the readers of outside data, rebuilt with undefined-behaviour
# traps beside the product's own libraries, which stay as they ship. The library's assertions are on
# in every build already. x64 only: the traps and the assertions are the same code on both targets.
if(NOT KGP_TARGET STREQUAL x64)
    return()
endif()
set(KGP_TRAPS -fsanitize=undefined -fsanitize-undefined-trap-on-error)

# A copy of `target` built with the traps, linking `replace`d libraries in place of the originals.
function(kgp_trapped_copy target copy)
    cmake_parse_arguments(A "" "" "REPLACE;WITH" ${ARGN})
    get_target_property(sources ${target} SOURCES)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(A_REPLACE)
        list(TRANSFORM libraries REPLACE "^${A_REPLACE}$" "${A_WITH}")
    endif()
    list(TRANSFORM sources PREPEND "${source_dir}/" REGEX "^[^/]")
    add_library(${copy} STATIC EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(${copy} PUBLIC ${libraries})
    if(includes)
        target_include_directories(${copy} PUBLIC ${includes})
    endif()
    target_compile_options(${copy} PRIVATE ${KGP_TRAPS})
endfunction()

kgp_trapped_copy(common common_trapped)
kgp_trapped_copy(pellix_core pellix_trapped REPLACE common WITH common_trapped)
kgp_trapped_copy(sorvane_core sorvane_trapped REPLACE common WITH common_trapped)

add_executable(soak_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/fuzz_mutate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_rounds.cpp)
target_link_libraries(soak_fuzz PRIVATE kgp_flags pellix_trapped sorvane_trapped common_trapped)
target_compile_options(soak_fuzz PRIVATE ${KGP_TRAPS})
target_link_options(soak_fuzz PRIVATE -municode)
set_target_properties(soak_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/soak)
# CI's short round: a fixed seed, a few hundred inputs a reader, after
# the inputs that once were findings.
add_test(NAME ${KGP_TARGET}.soak_fuzz
    COMMAND ${CMAKE_SOURCE_DIR}/tools/run-test ${KGP_TARGET} $<TARGET_FILE:soak_fuzz> --root ${CMAKE_SOURCE_DIR}
        --suite ${KGP_SUITE_DIR} --out ${CMAKE_BINARY_DIR}/soak/findings --seed 20261229 --count 300
        --corpus ${CMAKE_CURRENT_LIST_DIR}/corpus)
set_tests_properties(${KGP_TARGET}.soak_fuzz PROPERTIES TIMEOUT 120 ENVIRONMENT "KGP_TEST_TIMEOUT=100")
