# The publishing-run benchmark: RunPublishingInstance on generated publish files of growing size
# against a plain pugixml parse of each file. Run by 30-publish.sh.
add_executable(bench_publish ${CMAKE_CURRENT_LIST_DIR}/publish_bench.cpp)
target_include_directories(bench_publish PRIVATE ${PROJECT_SOURCE_DIR} ${QV_PLUGIN_INCLUDE_ROOT})
target_link_libraries(bench_publish PRIVATE qv_document_builder host pugixml::pugixml Threads::Threads)
