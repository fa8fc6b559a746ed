# The typing screen: one key end to end, and storing a result.
quenor_add_benchmark(typing_bench typing_bench.cpp)
target_include_directories(typing_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
