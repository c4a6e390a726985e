# The page-export benchmark: the items of a page of N items (some grouped, some nested) made new
# items of the loopback content server, attribute XML and all, in a host session with the
# plug-in registered and started (bench_page_export). Run by 40-scale.sh.
add_executable(bench_page_export ${CMAKE_CURRENT_LIST_DIR}/export_bench.cpp)
target_include_directories(bench_page_export PRIVATE ${PROJECT_SOURCE_DIR} ${QV_PLUGIN_INCLUDE_ROOT})
target_compile_definitions(bench_page_export PRIVATE QV_PLUGIN_RESOURCES="${QV_PLUGIN_RESOURCES_FILE}")
target_link_libraries(bench_page_export PRIVATE qv_plugin host_shell host qv_content_server_support)
