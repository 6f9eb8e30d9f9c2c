quorlen_test(library_journey_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/journey/ColumnResizeTest.cpp
  LIBS quorlen_gui)
