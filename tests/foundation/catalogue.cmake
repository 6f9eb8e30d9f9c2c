quorlen_test(foundation_catalogue_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue/IniDocumentTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueFileTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueSafetyTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/StreamedSaveTest.cpp
  CORE LIBS quorlen_core)

# The fuzz target's checks over the stored inputs and a short, fixed run of
# mutations; the open-ended search with libFuzzer is scripts/fuzz-catalogue.sh.
quorlen_test(foundation_catalogue_fuzz_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueFuzzTarget.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueFuzzReplayTest.cpp
  CORE LIBS quorlen_core)
