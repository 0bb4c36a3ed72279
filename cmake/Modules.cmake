# Subsystem libraries: every .cpp under src/<name>/ (host/main.cpp excepted) makes
# lagoonia_<name>. A folder without sources yet makes no target, and links to it are skipped,
# so subsystems can land one at a time.

function(lagoonia_link_modules target)
  foreach(dep IN LISTS ARGN)
    if(TARGET lagoonia_${dep})
      target_link_libraries(${target} PUBLIC lagoonia_${dep})
    endif()
  endforeach()
endfunction()

function(lagoonia_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/src/host/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(lagoonia_${name} STATIC ${sources})
  target_include_directories(lagoonia_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  if(name STREQUAL "dialog" OR name STREQUAL "widgets")
    target_include_directories(lagoonia_${name} SYSTEM PUBLIC ${FLTK_INCLUDE_DIR})
    target_link_libraries(lagoonia_${name} PUBLIC ${FLTK_LIBRARIES})
  endif()
  lagoonia_link_modules(lagoonia_${name} ${ARGN})
endfunction()
