quorlen_test(platform_http_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/http/HttpTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/http/XmlTest.cpp
  CORE LIBS quorlen_core quorlen_test_http)
