# The RSS News tab's tests run the real directory service (lagoonia-rssdir) and serve feeds
# with cpp-httplib (its compile definitions come from its pkg-config file, since they decide
# the class layout of Debian's library).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_sources(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests/services/RssdirProcess.cpp")
target_link_libraries(test_${name} PRIVATE PkgConfig::CPPHTTPLIB lagoonia_rssdir_core)
target_compile_definitions(test_${name} PRIVATE
  LAGOONIA_RSSDIR_EXE="$<TARGET_FILE:lagoonia-rssdir>"
  RSSDIR_DATA_FILE="${RSSDIR_DATA_FILE}")
add_dependencies(test_${name} lagoonia-rssdir)
