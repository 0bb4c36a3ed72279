# The platform layer: lagoonia_platform holds its interfaces and the software parts (surfaces,
# blits, the painter, the component model), which include no third-party header. Each backend
# folder makes a library of its own, linking its third-party libraries PRIVATE. Which backends
# make this system's platform is decided here and nowhere else. The test doubles of
# platform/fake make lagoonia_platform_fake, which only tests and benchmarks link.

set(lagoonia_platform_dir "${CMAKE_SOURCE_DIR}/src/platform")
file(GLOB platform_sources CONFIGURE_DEPENDS "${lagoonia_platform_dir}/*.cpp")
add_library(lagoonia_platform STATIC ${platform_sources})
target_include_directories(lagoonia_platform PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(lagoonia_platform PUBLIC lagoonia_resources Threads::Threads)

# A backend: every .cpp of src/platform/<name>/, with the given libraries PRIVATE.
function(lagoonia_platform_backend name)
  file(GLOB sources CONFIGURE_DEPENDS "${lagoonia_platform_dir}/${name}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "The platform backend '${name}' has no sources in src/platform/${name}")
  endif()
  add_library(lagoonia_platform_${name} STATIC ${sources})
  target_link_libraries(lagoonia_platform_${name} PUBLIC lagoonia_platform PRIVATE ${ARGN})
endfunction()

if(WIN32)
  set(LAGOONIA_PLATFORM_BACKENDS win32)
  lagoonia_platform_backend(win32 user32 gdi32 winmm msacm32 winhttp windowscodecs ole32 oleaut32 shell32
    advapi32 uuid)
  target_compile_definitions(lagoonia_platform_win32 PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # The settings dialog's Windows view, over the dialog's model; the host reaches it through
  # win32/dialog/RunSettingsDialog.h, which has no Windows types.
  file(GLOB win32_dialog_sources CONFIGURE_DEPENDS "${lagoonia_platform_dir}/win32/dialog/*.cpp")
  add_library(lagoonia_win32dialog STATIC ${win32_dialog_sources})
  target_link_libraries(lagoonia_win32dialog PUBLIC lagoonia_dialogmodel lagoonia_controlrules lagoonia_platform
    PRIVATE comctl32 user32 gdi32)
  target_compile_definitions(lagoonia_win32dialog PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
else()
  set(LAGOONIA_PLATFORM_BACKENDS sdl alsa x11 curl freetype registry image posix)
  lagoonia_platform_backend(sdl PkgConfig::SDL2 X11::X11)
  lagoonia_platform_backend(alsa PkgConfig::ALSA)
  lagoonia_platform_backend(x11 X11::X11 X11::Xext)
  lagoonia_platform_backend(curl PkgConfig::CURL)
  lagoonia_platform_backend(freetype PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
  lagoonia_platform_backend(registry)
  lagoonia_platform_backend(image JPEG::JPEG GIF::GIF ZLIB::ZLIB)
  lagoonia_platform_backend(posix ${CMAKE_DL_LIBS})
endif()

# The interfaces call into the backends and the backends build on the interfaces: the static
# libraries are linked as one group.
foreach(backend IN LISTS LAGOONIA_PLATFORM_BACKENDS)
  target_link_libraries(lagoonia_platform PUBLIC lagoonia_platform_${backend})
endforeach()

file(GLOB platform_fake_sources CONFIGURE_DEPENDS "${lagoonia_platform_dir}/fake/*.cpp")
add_library(lagoonia_platform_fake STATIC ${platform_fake_sources})
target_link_libraries(lagoonia_platform_fake PUBLIC lagoonia_platform)
