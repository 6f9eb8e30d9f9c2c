# A picture's decode in the decoder process against Qt's own reader in the
# program: large photos, 16-bit pictures read row by row, a cover.
add_executable(bench_pictures ${CMAKE_CURRENT_LIST_DIR}/PictureDecodes.cpp)
target_link_libraries(bench_pictures PRIVATE quorlen_platform quorlen_test_pictures
  quorlen_warnings)
target_compile_definitions(bench_pictures PRIVATE
  QUORLEN_PICTURE_DECODER="$<TARGET_FILE:quorlen-picture-decoder>")
add_dependencies(bench_pictures quorlen-picture-decoder)
