# The feed tests run real servers: cpp-httplib (Debian builds it as a library whose class
# layout depends on its compile definitions, so they come from its pkg-config file).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${name} PRIVATE PkgConfig::CPPHTTPLIB)
