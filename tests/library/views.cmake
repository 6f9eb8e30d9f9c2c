# The views, drops and folder import on their own: the library's target
# without the main window.
quorlen_test(library_views_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/views/TileViewsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views/DropsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views/ImportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/views/ViewFixture.h
  LIBS quorlen_library Qt6::Network)
# The same in the real main window.
quorlen_test(library_views_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/views/WindowTest.cpp
  LIBS quorlen_window_test_support quorlen_test_pictures Qt6::Network)

# Pictures of both views for a person to look at; not a test.
add_executable(library_views_capturas ${CMAKE_CURRENT_LIST_DIR}/views/Capturas.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_link_libraries(library_views_capturas PRIVATE quorlen_window_test_support)
quorlen_link_engines(library_views_capturas)
target_compile_definitions(library_views_capturas PRIVATE QUORLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The program's end with decodes under way; a program of its own, as the end
# stops the decoders for good.
quorlen_test(library_views_close_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/views/CloseTest.cpp
  LIBS quorlen_window_test_support quorlen_test_pictures)
