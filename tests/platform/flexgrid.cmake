# The grid's data alone, then its view on screen.
quorlen_test(platform_flexgrid_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flexgrid/FlexGridTest.cpp
  CORE LIBS quorlen_core)

quorlen_test(platform_flexgrid_view_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flexgrid/FlexGridViewTest.cpp
  LIBS quorlen_platform)
