# The window thread's cost of a broken film's error against a good film's
# unload (tests/media/video/with_pulse.sh gives it a sound server).
add_executable(bench_broken_films ${CMAKE_CURRENT_LIST_DIR}/BrokenFilms.cpp
  ${PROJECT_SOURCE_DIR}/tests/media/video/TestFilm.cpp)
target_link_libraries(bench_broken_films PRIVATE quorlen_media quorlen_player_engine_linked
  Qt6::Multimedia Qt6::Test quorlen_warnings)
