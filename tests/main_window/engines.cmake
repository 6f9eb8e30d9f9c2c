# The web and media engines are loaded on demand from the program's "lib"
# folder, never mapped at start (see engines_on_demand.sh).
add_test(NAME main_window_engines_on_demand
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/engines_on_demand.sh $<TARGET_FILE:Quorlen>)

# A start on X loads no OpenGL driver (see no_opengl_at_start.sh).
add_test(NAME main_window_no_opengl_at_start
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no_opengl_at_start.sh $<TARGET_FILE:Quorlen>)
