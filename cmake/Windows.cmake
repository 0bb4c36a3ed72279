# The Windows build (cmake/mingw-w64-x86_64.cmake): Windows' own APIs, the header-only JSON
# library of this machine, Google Test built from the sources Debian ships, the program as a
# GUI .scr and its installer.

if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND LAGOONIA_BUILD_TESTS)
  message(STATUS "No wine64 found: the tests are built but cannot run here")
endif()

# nlohmann's JSON headers: only their own folder is exposed to the cross compiler, never the
# rest of this machine's /usr/include.
set(lagoonia_json_include "${CMAKE_BINARY_DIR}/third-party/include")
file(MAKE_DIRECTORY "${lagoonia_json_include}")
if(NOT EXISTS "/usr/include/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann-json3-dev is missing (scripts/setup windows installs it)")
endif()
file(CREATE_LINK "/usr/include/nlohmann" "${lagoonia_json_include}/nlohmann" SYMBOLIC)
add_library(lagoonia_json INTERFACE)
target_include_directories(lagoonia_json SYSTEM INTERFACE "${lagoonia_json_include}")

# Google Test and Google Mock from /usr/src/googletest, built by this cross compiler.
function(lagoonia_windows_googletest)
  set(googletest_source "/usr/src/googletest")
  if(NOT EXISTS "${googletest_source}/CMakeLists.txt")
    message(FATAL_ERROR "googletest's sources are missing (scripts/setup windows installs them)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Their sources are not ours to warn about.
  add_subdirectory("${googletest_source}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endfunction()

# lagoonia.scr: a 64-bit GUI program (no console window), standing alone.
function(lagoonia_windows_program)
  add_executable(lagoonia WIN32 "${CMAKE_SOURCE_DIR}/src/host/main.cpp")
  set_target_properties(lagoonia PROPERTIES SUFFIX ".scr")
  # Shipped without its debugging information.
  target_link_options(lagoonia PRIVATE -s)
  lagoonia_link_modules(lagoonia host scene feeds gadgets sprites engine settings platform)
  include("${CMAKE_SOURCE_DIR}/cmake/WindowsInstaller.cmake")
endfunction()
