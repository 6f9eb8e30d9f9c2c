quorlen_test(platform_services_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConvertTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/EventsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ShownTextTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PlainTextTest.cpp
  LIBS quorlen_platform)
