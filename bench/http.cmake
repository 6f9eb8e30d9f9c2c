# The program's requests against a plain socket client, and a program's end
# with hostile requests under way.
add_executable(bench_http ${CMAKE_CURRENT_LIST_DIR}/HttpRequests.cpp)
target_link_libraries(bench_http PRIVATE quorlen_core quorlen_test_http Qt6::Gui quorlen_warnings)
target_compile_definitions(bench_http PRIVATE
  QUORLEN_HTTP_EXIT_PROBE="$<TARGET_FILE:platform_http_exit_probe>")
add_dependencies(bench_http platform_http_exit_probe)
