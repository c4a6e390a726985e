# The download benchmark: one DownloadUrlToFile of a URL into a file, run by 20-downloads.sh
# against curl on the same URL.
add_executable(bench_download ${CMAKE_CURRENT_LIST_DIR}/download_bench.cpp)
target_include_directories(bench_download PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(bench_download PRIVATE qv_service_client host)
