# The engines as the program finds them: a probe that links neither engine
# looks both up from the "lib" folder beside it, in program folders that the
# test lays out (complete, without lib/, with damaged or wrong libraries).
add_executable(quorlen_engine_probe ${CMAKE_CURRENT_LIST_DIR}/engines/EngineProbe.cpp)
target_link_libraries(quorlen_engine_probe PRIVATE quorlen_platform ${CMAKE_DL_LIBS})

quorlen_test(platform_engines_tests CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engines/EnginesTest.cpp)
target_compile_definitions(platform_engines_tests PRIVATE
  QUORLEN_ENGINE_PROBE="$<TARGET_FILE:quorlen_engine_probe>"
  QUORLEN_WEB_ENGINE="$<TARGET_FILE:quorlen_web_engine>"
  QUORLEN_PLAYER_ENGINE="$<TARGET_FILE:quorlen_player_engine>")
add_dependencies(platform_engines_tests quorlen_engine_probe quorlen_web_engine
  quorlen_player_engine)
