# Building one problem of each genre from the shipped database.
quenor_add_benchmark(problems_bench ${CMAKE_CURRENT_LIST_DIR}/problems_bench.cpp)
