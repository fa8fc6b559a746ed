quenor_add_benchmark(keyheat_bench ${CMAKE_CURRENT_LIST_DIR}/keyheat_bench.cpp ${CMAKE_SOURCE_DIR}/tests/results/ResultFixture.cpp)
target_include_directories(keyheat_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/results)
