# Runtime tests: the lesson runner is shared by the script and example tests, and it reports
# through the host's console text, so test_runtime links the host too.
if(TARGET test_runtime)
  target_sources(test_runtime PRIVATE ${CMAKE_CURRENT_LIST_DIR}/script_runner.cpp)
  target_link_libraries(test_runtime PRIVATE plx_host)
endif()
