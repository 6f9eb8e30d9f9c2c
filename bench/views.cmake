add_executable(bench_views_tiles ${CMAKE_CURRENT_LIST_DIR}/views_tiles.cpp)
target_link_libraries(bench_views_tiles PRIVATE quorlen_gui quorlen_warnings)
target_compile_definitions(bench_views_tiles PRIVATE
  QUORLEN_PICTURE_DECODER="$<TARGET_FILE:quorlen-picture-decoder>")
add_executable(bench_views_import ${CMAKE_CURRENT_LIST_DIR}/views_import.cpp)
target_link_libraries(bench_views_import PRIVATE quorlen_library quorlen_warnings)
# The window while hostile covers are decoded: drops, clicks and the
# program's end.
add_executable(bench_views_hostile ${CMAKE_CURRENT_LIST_DIR}/ViewsHostile.cpp)
target_link_libraries(bench_views_hostile PRIVATE quorlen_window_test_support
  quorlen_test_pictures quorlen_warnings)
target_compile_definitions(bench_views_hostile PRIVATE QUORLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
