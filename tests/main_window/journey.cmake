# A user's journeys through the real main window (window chrome, Preferences,
# the club and its browser), driven offscreen.
quorlen_test(main_window_journey_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/journey/ClubBrowserLanguageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/journey/TitleBarJourneyTest.cpp
          ${CMAKE_SOURCE_DIR}/tests/media/club/SampleClub.cpp
  LIBS quorlen_window_test_support quorlen_test_http quorlen_test_pictures ENGINES web)
