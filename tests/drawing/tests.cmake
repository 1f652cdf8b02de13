# The drawing sheet: `cmake --build <dir> --target drawing_sheet` draws it (the DrawingSheet test)
# and copies the picture to docs/drawing-sheet.png.
if(TARGET test_drawing)
  add_custom_target(drawing_sheet
    COMMAND test_drawing --gtest_filter=DrawingSheet.*
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/drawing-sheet.png
            ${PROJECT_SOURCE_DIR}/docs/drawing-sheet.png
    DEPENDS test_drawing
    COMMENT "Drawing docs/drawing-sheet.png")
endif()
