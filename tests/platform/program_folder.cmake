quorlen_test(platform_program_folder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramFolderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/WorkerThreadsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HeldClockTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProgramClockTest.cpp
  CORE LIBS quorlen_core)
