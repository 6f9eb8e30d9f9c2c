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

# The load of a damaged catalogue told through the real window, one table of
# cases per kind of damage, each in UTF-8 and in Windows-1252.
quorlen_test(library_damage_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue/DamageToldTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue/Fixtures.h
  LIBS quorlen_window_test_support)
