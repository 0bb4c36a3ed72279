# The gateway's tests run a stand-in forecast service and the gateway on real loopback servers
# (cpp-httplib's compile definitions come from its pkg-config file: they decide its class layout).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${name} PRIVATE lagoonia_feeds lagoonia_weather_http PkgConfig::CPPHTTPLIB)
