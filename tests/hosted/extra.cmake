# The hosted-run tests use the host's own parsing and ~/.xscreensaver editing, and lay out an
# install of this build tree (which needs the directory service built too).
target_link_libraries(test_${name} PRIVATE lagoonia_host)
target_compile_definitions(test_${name} PRIVATE
  LAGOONIA_CMAKE_COMMAND="${CMAKE_COMMAND}"
  LAGOONIA_BUILD_DIR="${CMAKE_BINARY_DIR}")
if(TARGET lagoonia-rssdir)
  add_dependencies(test_${name} lagoonia-rssdir)
  target_compile_definitions(test_${name} PRIVATE LAGOONIA_HAS_RSSDIR=1)
endif()
