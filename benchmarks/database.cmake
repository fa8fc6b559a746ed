quenor_add_benchmark(database_bench ${CMAKE_CURRENT_LIST_DIR}/database_bench.cpp)
