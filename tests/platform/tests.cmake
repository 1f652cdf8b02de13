# The real-window test: the display layer in a real SDL window under Xvfb, driven by xdotool,
# with a screenshot taken through Xlib. Labelled "realwindow" (sanitizer runs leave it out);
# it skips (status 77) only when Xvfb is not installed.
find_package(X11)
if(X11_FOUND)
  add_executable(plx_realwindow_app ${CMAKE_CURRENT_LIST_DIR}/realwindow_app.cpp)
  target_link_libraries(plx_realwindow_app PRIVATE plx_animation)
  add_executable(plx_xhelper ${CMAKE_CURRENT_LIST_DIR}/xhelper.cpp)
  target_link_libraries(plx_xhelper PRIVATE X11::X11 PNG::PNG)
  add_test(NAME platform.realwindow
           COMMAND ${PROJECT_SOURCE_DIR}/tools/xvfb-realwindow.sh $<TARGET_FILE:plx_realwindow_app>
                   $<TARGET_FILE:plx_xhelper> ${PROJECT_BINARY_DIR}/test-output/realwindow)
  set_tests_properties(platform.realwindow PROPERTIES LABELS realwindow SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
