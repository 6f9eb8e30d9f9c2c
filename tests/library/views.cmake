quorlen_test(library_views_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/views/TileViewsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views/DropsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views/ImportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views/ViewFixture.h
  LIBS quorlen_gui)
