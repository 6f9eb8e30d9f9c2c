quorlen_test(library_catalogue_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue/CatalogueTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/BackupTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/FullDiskTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/FilmCatalogueTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/Fixtures.h
  CORE LIBS quorlen_core)

quorlen_test(library_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue/LibraryWindowTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/Fixtures.h
  LIBS quorlen_window_test_support)
