# The gateway's tests run a stand-in forecast service and the gateway on real loopback servers
# (cpp-httplib's compile definitions come from its pkg-config file: they decide its class layout).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${name} PRIVATE lagoonia_feeds lagoonia_weather_http PkgConfig::CPPHTTPLIB)
# The standalone service answers the weather feed too: its tests run the real program.
target_compile_definitions(test_${name} PRIVATE LAGOONIA_RSSDIR_EXE="$<TARGET_FILE:lagoonia-rssdir>")
add_dependencies(test_${name} lagoonia-rssdir)
