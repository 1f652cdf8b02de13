# Callers of libplexida from outside C++: a C99 program and Python through ctypes. Both use
# only include/plexida.h and the shared library.
add_executable(test_capi_c ${CMAKE_CURRENT_LIST_DIR}/geometry_c_test.c)
set_target_properties(test_capi_c PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(test_capi_c PRIVATE -Wpedantic)
target_link_libraries(test_capi_c PRIVATE libplexida m)
if(PLX_SANITIZE OR PLX_FUZZ)
  # The library's sanitizer runtime has C++ parts (UBSan's type checks) that only the C++
  # driver links in; the program itself stays C.
  set_target_properties(test_capi_c PROPERTIES LINKER_LANGUAGE CXX)
endif()
add_test(NAME capi.c_geometry COMMAND test_capi_c)

# A sanitized library cannot be loaded into an uninstrumented Python, so the ctypes test runs in
# the ordinary builds only.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT PLX_SANITIZE AND NOT PLX_FUZZ)
  add_test(NAME capi.python_geometry
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/geometry_ctypes_test.py
                   $<TARGET_FILE:libplexida>)
endif()
