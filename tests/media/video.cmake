# The video screen: its arithmetic alone, and the screen driven with small
# films that the tests write themselves.
quorlen_test(media_video_formulas_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/video/VideoFormulasTest.cpp CORE LIBS quorlen_core)

# Playback needs a sound server: each run gets a private one (see with_pulse.sh).
# The player on a system that lacks GStreamer plug-ins: a GStreamer that sees
# some of the system's plug-ins only (video/LimitedGStreamer.h).
find_package(PkgConfig REQUIRED)
pkg_get_variable(QUORLEN_GST_PLUGIN_DIR gstreamer-1.0 pluginsdir)
add_library(quorlen_test_limited_gstreamer STATIC ${CMAKE_CURRENT_LIST_DIR}/video/LimitedGStreamer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video/LimitedGStreamer.h)
target_link_libraries(quorlen_test_limited_gstreamer PUBLIC Qt6::Core Qt6::Test quorlen_warnings)
target_compile_definitions(quorlen_test_limited_gstreamer PRIVATE
  QUORLEN_GST_PLUGIN_DIR="${QUORLEN_GST_PLUGIN_DIR}")

add_executable(media_video_screen_tests ${CMAKE_CURRENT_LIST_DIR}/video/VideoScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video/TestFilm.cpp ${CMAKE_CURRENT_LIST_DIR}/video/TestFilm.h)
target_link_libraries(media_video_screen_tests PRIVATE quorlen_test_support quorlen_media
  quorlen_test_limited_gstreamer)
quorlen_link_engines(media_video_screen_tests player)
add_test(NAME media_video_screen_tests
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/video/with_pulse.sh
          $<TARGET_FILE:media_video_screen_tests>)
set_tests_properties(media_video_screen_tests PROPERTIES TIMEOUT ${QUORLEN_TEST_TIMEOUT} ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_MEDIA_BACKEND=gstreamer")
