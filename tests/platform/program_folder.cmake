quorlen_test(platform_program_folder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramFolderTest.cpp LIBS quorlen_platform)
