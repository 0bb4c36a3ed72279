# Subsystem libraries: every .cpp under src/<name>/ (host/main.cpp excepted) makes
# lagoonia_<name>, which links the subsystems it builds on. A subsystem that does not exist,
# or names one that does not, fails the configure step.

function(lagoonia_link_modules target)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET lagoonia_${dep})
      message(FATAL_ERROR "${target} builds on lagoonia_${dep}, which does not exist")
    endif()
    target_link_libraries(${target} PUBLIC lagoonia_${dep})
  endforeach()
endfunction()

# The host's settings mode shows the FLTK dialog on Linux and the dialog's Windows view on
# Windows.
if(WIN32)
  set(lagoonia_excluded_sources "/src/host/RunSettingsDialog\\.cpp$")
else()
  set(lagoonia_excluded_sources "/src/host/RunWin32SettingsDialog\\.cpp$")
endif()

function(lagoonia_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/src/host/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "${lagoonia_excluded_sources}")
  if(NOT sources)
    message(FATAL_ERROR "The subsystem '${name}' has no sources in src/${name}")
  endif()
  add_library(lagoonia_${name} STATIC ${sources})
  target_include_directories(lagoonia_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  if(name STREQUAL "dialog" OR name STREQUAL "widgets")
    target_include_directories(lagoonia_${name} SYSTEM PUBLIC ${FLTK_INCLUDE_DIR})
    target_link_libraries(lagoonia_${name} PUBLIC ${FLTK_LIBRARIES})
  endif()
  lagoonia_link_modules(lagoonia_${name} ${ARGN})
endfunction()
