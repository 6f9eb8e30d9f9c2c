quorlen_test(foundation_catalogue_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue/IniDocumentTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueFileTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueSafetyTest.cpp
  LIBS quorlen_foundation)
