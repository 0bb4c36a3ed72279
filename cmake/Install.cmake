# Installation and the Debian package. The program goes where XScreenSaver, MATE and Xfce all
# look for screensavers (libexec/xscreensaver), with a link in bin for people and menus.

# Those daemons look under /usr only, so that is the default here.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Install prefix" FORCE)
endif()

set(LAGOONIA_HACK_DIR "libexec/xscreensaver")
set(LAGOONIA_DOC_DIR "share/doc/lagoonia")

install(TARGETS lagoonia RUNTIME DESTINATION "${LAGOONIA_HACK_DIR}")

# bin/lagoonia -> ../libexec/xscreensaver/lagoonia, relative so that it holds in any staging
# folder and any prefix.
file(RELATIVE_PATH lagoonia_link_target "/prefix/bin" "/prefix/${LAGOONIA_HACK_DIR}/lagoonia")
set(lagoonia_link "${CMAKE_BINARY_DIR}/install-links/lagoonia")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/install-links")
file(CREATE_LINK "${lagoonia_link_target}" "${lagoonia_link}" SYMBOLIC)
install(FILES "${lagoonia_link}" DESTINATION bin)

# The directory service is defined in services/, which may come later in the top file.
function(lagoonia_install_rssdir)
  if(TARGET lagoonia-rssdir)
    install(TARGETS lagoonia-rssdir RUNTIME DESTINATION bin)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL lagoonia_install_rssdir)

set(packaging "${CMAKE_SOURCE_DIR}/packaging")
install(FILES "${packaging}/lagoonia.xml" DESTINATION share/xscreensaver/config)
install(FILES "${packaging}/lagoonia.desktop" DESTINATION share/applications/screensavers)
install(FILES "${packaging}/lagoonia-settings.desktop" DESTINATION share/applications)
install(FILES "${packaging}/lagoonia.1" DESTINATION share/man/man1)

# Licences and attributions: one NOTICE per data folder, named after the folder.
install(FILES "${packaging}/copyright" DESTINATION "${LAGOONIA_DOC_DIR}")
file(GLOB lagoonia_notices CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*/NOTICE")
foreach(notice IN LISTS lagoonia_notices)
  get_filename_component(folder "${notice}" DIRECTORY)
  get_filename_component(folder "${folder}" NAME)
  install(FILES "${notice}" DESTINATION "${LAGOONIA_DOC_DIR}" RENAME "NOTICE.${folder}")
endforeach()

# cpack -G DEB
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "lagoonia")
set(CPACK_PACKAGE_VENDOR "Lagoonia developers")
set(CPACK_PACKAGE_CONTACT "Lagoonia developers <lagoonia@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tropical lagoon screensaver with clock, weather and news")
set(CPACK_PACKAGE_DESCRIPTION "A lagoon with seagulls and planes, a clock, the local weather and a news ticker.
It runs in XScreenSaver and in the MATE and Xfce screensavers; lagoonia /c opens its settings.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries are found by dpkg-shlibdeps where it exists; the fonts and xdg-open are
# looked up at run time (the X core fonts by SDL's message boxes), so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libasound2, libfltk1.3, libcurl4, libjpeg62-turbo, libgif7, libfreetype6, libfontconfig1, libx11-6, zlib1g, fonts-liberation2, fonts-dejavu-core, fonts-wqy-microhei, xfonts-base, xdg-utils")
find_program(LAGOONIA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LAGOONIA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver")
include(CPack)
