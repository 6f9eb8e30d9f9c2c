# Start-up of the real program on an empty and on a full catalogue, offscreen
# and on a private X display beside the plainest Qt table program.
add_executable(bench_table_start ${CMAKE_CURRENT_LIST_DIR}/TableStart.cpp)
target_link_libraries(bench_table_start PRIVATE Qt6::Widgets quorlen_warnings)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_link_libraries(bench_startup PRIVATE quorlen_gui quorlen_test_pictures quorlen_warnings xcb)
target_compile_definitions(bench_startup PRIVATE QUORLEN_PROGRAM_DIR="${QUORLEN_PROGRAM_DIR}"
  QUORLEN_TABLE_PROGRAM="$<TARGET_FILE:bench_table_start>")
add_dependencies(bench_startup Quorlen bench_table_start)
