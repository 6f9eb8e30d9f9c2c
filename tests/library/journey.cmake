quorlen_test(library_journey_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/journey/ColumnResizeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/journey/FirstFilmsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/journey/IdleFullScreenTest.cpp
  LIBS quorlen_window_test_support ENGINES player)
