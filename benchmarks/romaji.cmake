# The typing screen with free romaji on: one key end to end.
quenor_add_benchmark(romaji_bench romaji_bench.cpp)
target_include_directories(romaji_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
