# The click delay while the window asks hostile servers, and the club's
# covers within its budget from a slow server.
add_executable(bench_network_clicks ${CMAKE_CURRENT_LIST_DIR}/NetworkClicks.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp
  ${CMAKE_SOURCE_DIR}/tests/media/club/SampleClub.cpp)
target_link_libraries(bench_network_clicks PRIVATE quorlen_window_test_support quorlen_test_http
  quorlen_test_pictures Qt6::Test Qt6::GuiPrivate quorlen_warnings)
target_compile_definitions(bench_network_clicks PRIVATE QUORLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
