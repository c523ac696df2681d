# The storm of random calls and messages against a running tray host (tools/soak/ipc-storm runs a
# long one; CTest a short one with a fixed seed, on a copy of the suite). The program stays beside
# the build, out of the suite.
add_executable(soak_ipc_storm ${CMAKE_SOURCE_DIR}/tools/soak/ipc_storm.cpp)
# Only the module's message numbers and the messaging client are taken from its libraries.
target_link_libraries(soak_ipc_storm PRIVATE glidepad)
target_link_options(soak_ipc_storm PRIVATE -municode)
set_target_properties(soak_ipc_storm PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/soak)
add_dependencies(soak_ipc_storm kglidepad ombrel suitectl pellix sorvane kgp_data)

string(REPLACE "/" "\\" KGP_SUITE_DIR_WINDOWS "Z:${KGP_SUITE_DIR}")
# Up to 40 rounds, and none started after 50 s: the 32-bit loader may run under an emulator.
add_test(NAME ${KGP_TARGET}.ipc_storm
    COMMAND ${CMAKE_SOURCE_DIR}/tools/run-test ${KGP_TARGET} $<TARGET_FILE:soak_ipc_storm>
        --suite ${KGP_SUITE_DIR_WINDOWS} --seed 26 --rounds 40 --seconds 50)
set_tests_properties(${KGP_TARGET}.ipc_storm PROPERTIES TIMEOUT 180 ENVIRONMENT "KGP_TEST_TIMEOUT=160")
