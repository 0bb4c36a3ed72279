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

# The real XScreenSaver daemon runs the staged install.
add_test(NAME hosted.XScreensaverDaemon
  COMMAND bash "${dir}/xscreensaver_daemon_test.sh" "${CMAKE_COMMAND}" "${CMAKE_BINARY_DIR}")
set_tests_properties(hosted.XScreensaverDaemon PROPERTIES
  TIMEOUT ${lagoonia_test_timeout} ENVIRONMENT "${lagoonia_test_sound}")

# MATE's daemon runs the staged install laid over /usr/libexec/xscreensaver (a mount namespace
# of the test's own: it needs root, and is skipped without it).
add_test(NAME hosted.MateScreensaverDaemon
  COMMAND bash "${dir}/mate_screensaver_test.sh" "${CMAKE_COMMAND}" "${CMAKE_BINARY_DIR}")
set_tests_properties(hosted.MateScreensaverDaemon PROPERTIES
  TIMEOUT ${lagoonia_test_timeout} SKIP_RETURN_CODE 77 ENVIRONMENT "${lagoonia_test_sound}")

# CPack's Debian package of this build.
add_test(NAME hosted.DebianPackage
  COMMAND bash "${dir}/debian_package_test.sh" "${CMAKE_BINARY_DIR}")
set_tests_properties(hosted.DebianPackage PROPERTIES TIMEOUT ${lagoonia_test_timeout})
