# The directory service's tests run the real lagoonia-rssdir program and use its core library.
# lagoonia_feeds: the markup cuts the dialog reads the lists with.
target_link_libraries(test_services PRIVATE lagoonia_rssdir_core lagoonia_feeds)
target_compile_definitions(test_services PRIVATE
  LAGOONIA_RSSDIR_EXE="$<TARGET_FILE:lagoonia-rssdir>"
  RSSDIR_DATA_FILE="${RSSDIR_DATA_FILE}"
  RSSDIR_FIXTURE_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures")
add_dependencies(test_services lagoonia-rssdir)
