# The review-tree benchmark: a document of N pages with one linked frame on each page, the review
# tree built from it, then one frame changed through the set-tag command as a drop changes it: the
# tree brought up to date against the tree built again (bench_review). Run by 50-review.sh.
add_executable(bench_review ${CMAKE_CURRENT_LIST_DIR}/review_bench.cpp)
target_include_directories(bench_review PRIVATE ${PROJECT_SOURCE_DIR} ${QV_PLUGIN_INCLUDE_ROOT})
target_compile_definitions(bench_review PRIVATE QV_PLUGIN_RESOURCES="${QV_PLUGIN_RESOURCES_FILE}")
target_link_libraries(bench_review PRIVATE qv_plugin host_shell host)
