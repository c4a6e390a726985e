# The long-session benchmark: check-out, save and check-in cycles of one page in one host shell
# with the plug-in linked in, against the loopback content server as the demo starts it, with the
# memory each cycle adds to the shell and to the server (bench_session). Run by 60-session.sh.
add_executable(bench_session ${CMAKE_CURRENT_LIST_DIR}/session_bench.cpp)
target_include_directories(bench_session PRIVATE ${PROJECT_SOURCE_DIR} ${QV_PLUGIN_INCLUDE_ROOT})
target_compile_definitions(bench_session PRIVATE QV_PLUGIN_RESOURCES="${QV_PLUGIN_RESOURCES_FILE}"
                           QV_SCENARIO_REPLIES="${PROJECT_SOURCE_DIR}/tools/host-shell/scenario-server.json")
target_link_libraries(bench_session PRIVATE qv_plugin host_shell host qv_content_server_support)
