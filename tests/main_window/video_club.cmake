# The video page and the club tab hosted in the main window. Playback needs a
# sound server: each run gets a private one (see tests/media/video/with_pulse.sh).
add_executable(main_window_video_club_tests
  ${CMAKE_CURRENT_LIST_DIR}/video_club/VideoClubTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_club/PlainTextTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/media/video/TestFilm.cpp
  ${CMAKE_SOURCE_DIR}/tests/media/club/SampleClub.cpp)
target_link_libraries(main_window_video_club_tests PRIVATE quorlen_test_support
  quorlen_window_test_support quorlen_test_http quorlen_test_pictures
  quorlen_test_limited_gstreamer Qt6::GuiPrivate)
quorlen_link_engines(main_window_video_club_tests web player)
add_test(NAME main_window_video_club_tests
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/media/video/with_pulse.sh
          $<TARGET_FILE:main_window_video_club_tests>)
set_tests_properties(main_window_video_club_tests PROPERTIES TIMEOUT ${QUORLEN_TEST_TIMEOUT} ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_MEDIA_BACKEND=gstreamer;QTWEBENGINE_DISABLE_SANDBOX=1")
