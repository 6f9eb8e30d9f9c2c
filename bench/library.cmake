add_executable(bench_library ${CMAKE_CURRENT_LIST_DIR}/library_catalogue.cpp)
target_link_libraries(bench_library PRIVATE quorlen_window_test_support)
target_compile_definitions(bench_library PRIVATE QUORLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
