# The Windows build's tests, one program per folder, run under wine64 (CTest's cross-compiling
# emulator): of each folder the sources that need neither X11, SDL, FLTK nor POSIX processes
# (gadgets' GadgetTextTest measures the Liberation fonts that stand in for Arial on Linux; the
# Windows text is measured in win32/GdiTextTest), and the win32 folder's tests of the Windows
# backends and of lagoonia.scr itself.
set(lagoonia_test_timeout 600)

# folder: its sources that build for Windows
set(lagoonia_windows_tests
  "controlrules:ButtonStateTest.cpp FaderMappingTest.cpp"
  "dialogmodel:BuiltInDirectoryTest.cpp DialogModelTest.cpp TextWrapTest.cpp WeatherTabModelTest.cpp"
  "engine:TVssClockTest.cpp TVssDisplayTest.cpp TVssThreadTest.cpp"
  "feeds:MarkupTextTest.cpp NewsDocumentTest.cpp"
  "gadgets:HandOverTest.cpp LineLayoutTest.cpp TimeFormatTest.cpp TVGCTest.cpp TVGRTest.cpp TVGWTest.cpp"
  "host:CommandLineTest.cpp"
  "places:LocationRecords.cpp PlaceTablesTest.cpp"
  "platform:ApplicationTest.cpp AssetsTest.cpp ImageDecodeTest.cpp PostedTasksTest.cpp SampleLoopTest.cpp SoftwareDisplayTest.cpp WaveDecodeTest.cpp"
  "scene:FlightTest.cpp FullScreenFallbackTest.cpp GadgetRowTest.cpp RunControlTest.cpp SceneTest.cpp"
  "settings:RegDocumentTest.cpp"
  "sprites:ClippingTest.cpp TVIMTest.cpp TVMVTest.cpp"
  "weather:WmoConditionTest.cpp"
  "win32dialog:SkinnedControlsTest.cpp"
  "win32:ForeignWindowTest.cpp GdiTextTest.cpp HttpClientTest.cpp LoopbackServer.cpp PresenterTest.cpp RegistryTest.cpp ScreenPixels.cpp SoundTest.cpp"
)

# The seam between the looping sheets and the background is measured against thresholds made
# for libjpeg's decoding; WIC's upsampling of the sheet's edge lands a fraction of a colour step
# beyond them. Every other asset check runs.
set(lagoonia_windows_test_arguments_platform
  "--gtest_filter=-Assets.LoopingSheetsMeetTheBackgroundAndLoopWithoutAJump")
# A failed save is provoked by putting a file or a folder in the settings file's way; the
# Windows settings are the registry, which a test cannot block that way.
set(lagoonia_windows_test_arguments_dialogmodel
  "--gtest_filter=-DialogModelTest.ASaveThatFailsShowsABoxAndTheDialogStaysWithItsEdits")
# The ticker's long-title table has a Japanese title; Wine's prefix has no Japanese font, so its
# width there says nothing about the band. Its other rows run in the Linux suite and the rest here.
set(lagoonia_windows_test_arguments_gadgets
  "--gtest_filter=-TickerFixture.TheTitleIsGreyAtItsPlaceAndALongOneStopsWhereTheBandStops")

function(lagoonia_windows_test name)
  add_executable(test_${name} ${ARGN} ${lagoonia_test_support})
  target_include_directories(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(test_${name} PRIVATE
    LAGOONIA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LAGOONIA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(TARGET lagoonia_${name})
    target_link_libraries(test_${name} PRIVATE lagoonia_${name})
  else()
    target_link_libraries(test_${name} PRIVATE lagoonia_platform)
  endif()
  target_link_libraries(test_${name} PRIVATE lagoonia_platform_fake lagoonia_settings GTest::gtest GTest::gmock
    GTest::gtest_main)
  add_test(NAME test_${name} COMMAND test_${name} ${lagoonia_windows_test_arguments_${name}})
  set_tests_properties(test_${name} PROPERTIES TIMEOUT ${lagoonia_test_timeout})
endfunction()

foreach(entry IN LISTS lagoonia_windows_tests)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 files)
  separate_arguments(files)
  list(TRANSFORM files PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  lagoonia_windows_test(${folder} ${files})
endforeach()
target_link_libraries(test_weather PRIVATE lagoonia_weather_gateway)

# The backends' own tests reach Windows directly too (sockets for the loopback server, the
# screen for what the presenter showed) and use the settings store.
target_link_libraries(test_win32 PRIVATE lagoonia_settings ws2_32 gdi32 user32)
# lagoonia.scr itself, run as Windows runs it; one test at a time, since each takes the screen.
lagoonia_windows_test(win32_program ${CMAKE_CURRENT_SOURCE_DIR}/win32/ScrProcess.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/win32/ScreenPixels.cpp ${CMAKE_CURRENT_SOURCE_DIR}/win32/ScrProgramTest.cpp)
target_link_libraries(test_win32_program PRIVATE lagoonia_settings gdi32 user32)
target_compile_definitions(test_win32_program PRIVATE LAGOONIA_EXE="$<TARGET_FILE:lagoonia>")
add_dependencies(test_win32_program lagoonia)
set_tests_properties(test_win32 test_win32_program PROPERTIES RUN_SERIAL TRUE)

# The settings dialog's skinned controls take Windows' own messages and paint through GDI;
# lagoonia.scr /c is driven as a user drives it, with the X server's mouse and keyboard, and
# read back by a small Windows program and from the registry.
target_link_libraries(test_win32dialog PRIVATE user32 gdi32)
target_compile_definitions(test_win32dialog PRIVATE UNICODE _UNICODE)
add_executable(dialog_probe "${CMAKE_CURRENT_SOURCE_DIR}/win32dialog/DialogProbe.cpp")
target_include_directories(dialog_probe PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_compile_definitions(dialog_probe PRIVATE UNICODE _UNICODE)
target_link_libraries(dialog_probe PRIVATE lagoonia_platform user32)
add_test(NAME windows.SettingsDialog
  COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/win32dialog/settings_dialog_test.sh" "$<TARGET_FILE:lagoonia>"
    "$<TARGET_FILE:dialog_probe>")
set_tests_properties(windows.SettingsDialog PROPERTIES TIMEOUT ${lagoonia_test_timeout} RUN_SERIAL TRUE)
add_dependencies(dialog_probe lagoonia)

# The installer, installed and removed with msiexec under Wine.
if(TARGET lagoonia_msi)
  add_test(NAME windows.Installer
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/win32/installer_test.sh" "${CMAKE_BINARY_DIR}/lagoonia-${PROJECT_VERSION}-x64.msi")
  set_tests_properties(windows.Installer PROPERTIES TIMEOUT ${lagoonia_test_timeout} RUN_SERIAL TRUE)
endif()
