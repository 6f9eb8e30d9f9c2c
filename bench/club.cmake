# Opening a club genre page with 150,000 films in its answer.
add_executable(bench_club ${CMAKE_CURRENT_LIST_DIR}/club.cpp)
target_link_libraries(bench_club PRIVATE quorlen_gui quorlen_test_http quorlen_warnings)
