# The updater's download throughput against curl from one loopback server.
add_executable(bench_updater_download ${CMAKE_CURRENT_LIST_DIR}/updater_download.cpp)
target_link_libraries(bench_updater_download PRIVATE quorlen_update_dl Qt6::Gui quorlen_warnings)
