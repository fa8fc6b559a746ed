quenor_add_benchmark(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
