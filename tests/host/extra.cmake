# The end-to-end tests serve feeds with cpp-httplib (its compile definitions come from its
# pkg-config file, since they decide the class layout of Debian's library).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${name} PRIVATE PkgConfig::CPPHTTPLIB)
# The cursor's picture where the pointer is, to see that the run hides it on every display.
target_link_libraries(test_${name} PRIVATE X11::Xfixes)
