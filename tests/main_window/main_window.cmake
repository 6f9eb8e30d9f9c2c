quorlen_test(main_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArranqueTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DesenhoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ActualizacoesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SobreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RecordEditorTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FilmListPanelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ToolBarTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/JanelaPrincipal.h
  LIBS quorlen_window_test_support quorlen_test_http)

# The tabs, pop-ups, chrome, skins and Preferences page: a program of its
# own, so that neither this nor the one above comes near ctest's limit on a
# starved machine under the sanitizers.
quorlen_test(main_window_chrome_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SeparadoresTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/JanelaPrincipal.h
  LIBS quorlen_window_test_support)

# Pictures of every tab in every skin for a person to look at; not a test.
add_executable(main_window_capturas ${CMAKE_CURRENT_LIST_DIR}/Capturas.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/TempProgramFolder.cpp)
target_link_libraries(main_window_capturas PRIVATE quorlen_window_test_support)
quorlen_link_engines(main_window_capturas)
target_compile_definitions(main_window_capturas PRIVATE QUORLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# What a user meets with the keyboard, the pointer and the lists' looks.
quorlen_test(main_window_usability_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PointerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FocusTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ListLooksTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/JanelaPrincipal.h
  LIBS quorlen_window_test_support)

# Every kind of request the window makes against every kind of hostile
# server: the window keeps serving clicks meanwhile.
quorlen_test(main_window_network_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetworkNeverWaitsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/JanelaPrincipal.h
          ${CMAKE_SOURCE_DIR}/tests/media/club/SampleClub.cpp
  LIBS quorlen_window_test_support quorlen_test_http quorlen_test_pictures Qt6::GuiPrivate)
