quenor_add_benchmark(results_bench ${CMAKE_CURRENT_LIST_DIR}/results_bench.cpp ${CMAKE_SOURCE_DIR}/tests/results/ResultFixture.cpp)
target_include_directories(results_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/results)
