# The service client benchmark: decoding a large reply through the SOAP runtime into the host
# string against pugixml parsing the same bytes, and client calls against raw HTTP posts of the
# same request to a fast responder of the benchmark's own. Run by 10-client.sh.
add_executable(bench_client ${CMAKE_CURRENT_LIST_DIR}/client_decode.cpp)
target_include_directories(bench_client PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_client PRIVATE qv_service_client host
                      qv_content_server_support CURL::libcurl pugixml::pugixml)
