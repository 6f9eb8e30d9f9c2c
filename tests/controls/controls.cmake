# One program per control. Sheets of every look for a person to inspect come
# from controls_demo --sheets FOLDER.
set(controls_test_dir ${CMAKE_CURRENT_LIST_DIR})
quorlen_test(controls_drawing_tests
  SOURCES ${controls_test_dir}/DrawingTest.cpp LIBS quorlen_controls)
quorlen_test(controls_isbutton_tests
  SOURCES ${controls_test_dir}/IsButtonTest.cpp ${controls_test_dir}/IsButtonLooksTest.cpp
  LIBS quorlen_controls)
quorlen_test(controls_q_image_tests
  SOURCES ${controls_test_dir}/QImageTest.cpp LIBS quorlen_controls)
quorlen_test(controls_q_shape_tests
  SOURCES ${controls_test_dir}/QShapeTest.cpp LIBS quorlen_controls)
quorlen_test(controls_q_progressbar_tests
  SOURCES ${controls_test_dir}/QProgressBarTest.cpp LIBS quorlen_controls)

# Not a test: a window with every control, to look at under a real display.
add_executable(controls_demo ${controls_test_dir}/ControlsDemo.cpp
  ${controls_test_dir}/LookSheets.cpp)
target_link_libraries(controls_demo PRIVATE quorlen_controls Qt6::Test quorlen_warnings)
quorlen_test(controls_pointer_tests
  SOURCES ${controls_test_dir}/PointerTakenTest.cpp LIBS quorlen_controls)
