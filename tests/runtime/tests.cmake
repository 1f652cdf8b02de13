# Runtime tests: the lesson runner is shared by the script and example tests, and it reports
# through the host's console text, so test_runtime links the host too.
if(TARGET test_runtime)
  target_sources(test_runtime PRIVATE ${CMAKE_CURRENT_LIST_DIR}/script_runner.cpp)
  target_link_libraries(test_runtime PRIVATE plx_host)
endif()

# The real program in a real window under Xvfb, steered through the control bar with xdotool.
# Needs plx_xhelper from the platform tests; skips (77) when Xvfb is not installed.
if(TARGET plx_xhelper AND TARGET plexida)
  add_test(NAME runtime.realwindow
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/realwindow/run.sh $<TARGET_FILE:plexida>
                   $<TARGET_FILE:plx_xhelper> ${PROJECT_BINARY_DIR}/test-output/runtime-realwindow)
  set_tests_properties(runtime.realwindow PROPERTIES LABELS realwindow SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# What a teacher sees in a real window: projector sizes, fullscreen, resizing, error windows.
if(TARGET plx_xhelper AND TARGET plexida)
  add_test(NAME runtime.realwindow.teacher
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/realwindow/teacher.sh $<TARGET_FILE:plexida>
                   $<TARGET_FILE:plx_xhelper> ${PROJECT_BINARY_DIR}/test-output/teacher-realwindow)
  set_tests_properties(runtime.realwindow.teacher PROPERTIES LABELS realwindow SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
