quorlen_test(platform_flexgrid_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flexgrid/FlexGridTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/flexgrid/FlexGridViewTest.cpp
  LIBS quorlen_platform)
