# The paths of the catalogue text's encoder (platform/Text/TextScan) against each
# other, on mostly ASCII, Portuguese and Cyrillic texts.
add_executable(bench_text_scan ${CMAKE_CURRENT_LIST_DIR}/text_scan.cpp)
target_link_libraries(bench_text_scan PRIVATE quorlen_core Qt6::Gui quorlen_warnings)
