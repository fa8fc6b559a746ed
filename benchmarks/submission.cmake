# Form encoding, reply reading and one HTTP round trip on the loopback interface.
quenor_add_benchmark(submission_bench ${CMAKE_CURRENT_LIST_DIR}/submission_bench.cpp)
target_link_libraries(submission_bench PRIVATE quenor_loopback_http)
