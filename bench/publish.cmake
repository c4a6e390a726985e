# The publishing-run benchmark: RunPublishingInstance in a host session with the plug-in
# registered and started, as publish-shell runs it, one size a process, with the share of each run
# in the plug-in's own code, the stand-in's and the libraries' (bench_publish); the stand-in's
# floor that draws the same pages into PDFs and writes the same document bytes
# (bench_floor); the pugixml parse of the same publish file in a fresh process. Run by
# 30-publish.sh.
add_executable(bench_publish ${CMAKE_CURRENT_LIST_DIR}/publish_bench.cpp)
target_include_directories(bench_publish PRIVATE ${PROJECT_SOURCE_DIR} ${QV_PLUGIN_INCLUDE_ROOT})
target_compile_definitions(bench_publish PRIVATE QV_PLUGIN_RESOURCES="${QV_PLUGIN_RESOURCES_FILE}")
target_link_libraries(bench_publish PRIVATE qv_plugin host_shell host pugixml::pugixml)

pkg_check_modules(QV_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf fontconfig)
add_executable(bench_floor ${CMAKE_CURRENT_LIST_DIR}/floor_bench.cpp)
target_include_directories(bench_floor PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_floor PRIVATE PkgConfig::QV_BENCH_CAIRO)
