quorlen_test(foundation_dialogs_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/SkinStoreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/dialogs/FrameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/dialogs/MessageBoxTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/dialogs/SetupWindowTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/dialogs/DialogClassesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/dialogs/DialogTestSupport.h
  LIBS quorlen_foundation)
