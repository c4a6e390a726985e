# The project-tree benchmark: a folder of N children, supplied by scripted replies of the loopback
# content server, opened in the main panel's project tree of a host session with the plug-in
# registered and started (bench_tree). Run by 40-scale.sh.
add_executable(bench_tree ${CMAKE_CURRENT_LIST_DIR}/tree_bench.cpp)
target_include_directories(bench_tree PRIVATE ${PROJECT_SOURCE_DIR} ${QV_PLUGIN_INCLUDE_ROOT})
target_compile_definitions(bench_tree PRIVATE QV_PLUGIN_RESOURCES="${QV_PLUGIN_RESOURCES_FILE}")
target_link_libraries(bench_tree PRIVATE qv_plugin host_shell host qv_content_server_support)
