quorlen_test(foundation_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/LerIniTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/core/LanguageFilesTest.cpp
  LIBS quorlen_foundation)
