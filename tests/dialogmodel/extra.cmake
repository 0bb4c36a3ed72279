# The RSS News tab model talks to the same servers as the FLTK tab in its tests.
include("${CMAKE_CURRENT_SOURCE_DIR}/dialog/extra.cmake")
