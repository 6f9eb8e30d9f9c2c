# The updater: its download control, the checks of a release, the atomic
# replacement of the program file and its window, against a local server.
set(updater_test_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(updater_standin ${updater_test_dir}/support/StandIn.cpp)
add_executable(updater_pressing_ok ${updater_test_dir}/support/UpdaterPressingOk.cpp)
target_link_libraries(updater_pressing_ok PRIVATE quorlen_update)

add_library(updater_test_support STATIC
  ${updater_test_dir}/support/TestSigner.cpp
  ${updater_test_dir}/support/FolderSnapshot.cpp
  ${updater_test_dir}/support/PacedRelease.cpp)
target_link_libraries(updater_test_support PUBLIC quorlen_test_http OpenSSL::Crypto
  quorlen_warnings)
target_include_directories(updater_test_support PUBLIC ${updater_test_dir}/support)

quorlen_test(updater_download_tests
  SOURCES ${updater_test_dir}/DownloadControlTest.cpp
          ${updater_test_dir}/ReleaseCheckTest.cpp
  LIBS quorlen_update_dl updater_test_support)
add_dependencies(updater_download_tests updater_standin)
target_compile_definitions(updater_download_tests PRIVATE
  UPDATER_STANDIN="$<TARGET_FILE:updater_standin>")

quorlen_test(updater_window_tests
  SOURCES ${updater_test_dir}/FormDownloadTest.cpp
          ${updater_test_dir}/FocusTest.cpp
  LIBS quorlen_update updater_test_support)
add_dependencies(updater_window_tests updater_standin updater_pressing_ok)
target_compile_definitions(updater_window_tests PRIVATE
  UPDATER_STANDIN="$<TARGET_FILE:updater_standin>"
  UPDATER_PRESSING_OK="$<TARGET_FILE:updater_pressing_ok>")
