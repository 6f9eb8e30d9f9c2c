# Start-up of the real program on an empty and on a full catalogue.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_link_libraries(bench_startup PRIVATE quorlen_gui quorlen_warnings)
target_compile_definitions(bench_startup PRIVATE QUORLEN_PROGRAM_DIR="${QUORLEN_PROGRAM_DIR}")
add_dependencies(bench_startup Quorlen)
