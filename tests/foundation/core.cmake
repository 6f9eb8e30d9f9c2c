# The settings and language files.
quorlen_test(foundation_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/LerIniTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/core/LanguageFilesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/core/SourceTreeTest.cpp
  CORE LIBS quorlen_core)
# The source test checks the core's files as CMake builds them, however the
# list is spelled in CMakeLists.txt (a variable, a generator expression).
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/core_sources.txt
  CONTENT "$<JOIN:$<TARGET_PROPERTY:quorlen_core,SOURCES>,\n>\n")
target_compile_definitions(foundation_core_tests PRIVATE
  QUORLEN_CORE_SOURCES_FILE="${CMAKE_BINARY_DIR}/core_sources.txt")

# The start of the program (one instance, its folders), with real processes.
add_executable(foundation_start_helper ${CMAKE_CURRENT_LIST_DIR}/core/StartHelper.cpp)
target_link_libraries(foundation_start_helper PRIVATE quorlen_foundation)

quorlen_test(foundation_start_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/StartRoutineTest.cpp
  LIBS quorlen_foundation)
add_dependencies(foundation_start_tests foundation_start_helper)
