# The longest the player holds the window thread (a film change, the first
# Play, a seek, a stop, the window's end), against a tab switch; run it with
# a sound server: tests/media/video/with_pulse.sh build/bench/bench_player_gaps.
# It loads the engine library of the build's program folder, as the program
# loads its own.
add_executable(bench_player_gaps ${CMAKE_CURRENT_LIST_DIR}/PlayerGaps.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_link_libraries(bench_player_gaps PRIVATE quorlen_window_test_support Qt6::GuiPrivate
  quorlen_warnings)
target_compile_definitions(bench_player_gaps PRIVATE QUORLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  QUORLEN_PROGRAM_DIR="${QUORLEN_PROGRAM_DIR}")
add_dependencies(bench_player_gaps quorlen_player_engine)
