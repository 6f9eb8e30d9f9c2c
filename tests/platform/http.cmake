quorlen_test(platform_http_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/http/HttpTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/http/XmlTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../media/club/TestHttpServer.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../media/club/TestHttpServer.h
  LIBS quorlen_platform Qt6::Network)
target_include_directories(platform_http_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../media/club)
