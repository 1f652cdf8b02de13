# plexida --watch run as a program: on the headless backend (its frames) and in a real window on
# a private Xvfb server (labelled "realwindow", as the other real-window test). Both read pixels
# with plx_xhelper from tests/platform, which needs X11.
find_package(X11)
if(X11_FOUND)
  add_test(NAME host.watch_headless
           COMMAND ${PROJECT_SOURCE_DIR}/tools/watch-test.sh $<TARGET_FILE:plexida>
                   $<TARGET_FILE:plx_xhelper> ${PROJECT_BINARY_DIR}/test-output/watch-headless)
  set_tests_properties(host.watch_headless PROPERTIES TIMEOUT 180)
  add_test(NAME host.watch_realwindow
           COMMAND ${PROJECT_SOURCE_DIR}/tools/watch-test.sh --window $<TARGET_FILE:plexida>
                   $<TARGET_FILE:plx_xhelper> ${PROJECT_BINARY_DIR}/test-output/watch-realwindow)
  set_tests_properties(host.watch_realwindow PROPERTIES LABELS realwindow SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
