quorlen_test(platform_http_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/http/HttpTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/http/XmlTest.cpp
  CORE LIBS quorlen_core quorlen_test_http)

# A program that ends with requests under way (its own hostile servers
# feeding them): run by the test below, and under the sanitizers checked
# for leaks at its exit like every process.
add_executable(platform_http_exit_probe ${CMAKE_CURRENT_LIST_DIR}/http/ExitProbe.cpp)
target_link_libraries(platform_http_exit_probe PRIVATE quorlen_core quorlen_test_http Qt6::Test
  quorlen_warnings)
target_compile_definitions(platform_http_tests PRIVATE
  QUORLEN_HTTP_EXIT_PROBE="$<TARGET_FILE:platform_http_exit_probe>")
add_dependencies(platform_http_tests platform_http_exit_probe)
