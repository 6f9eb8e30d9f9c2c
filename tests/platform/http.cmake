quorlen_test(platform_http_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/http/HttpTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/http/XmlTest.cpp
  LIBS quorlen_platform quorlen_test_http)
