# build-windows/lagoonia-<version>-x64.msi, made with wixl (msitools) from packaging/lagoonia.wxs.in
# whenever lagoonia.scr changes.
find_program(LAGOONIA_WIXL wixl)
if(NOT LAGOONIA_WIXL)
  message(WARNING "wixl (package wixl) is missing: no .msi is made (scripts/setup windows installs it)")
  return()
endif()
set(lagoonia_msi "${CMAKE_BINARY_DIR}/lagoonia-${PROJECT_VERSION}-x64.msi")
set(lagoonia_wxs "${CMAKE_BINARY_DIR}/generated/lagoonia.wxs")
# wixl finds the file relative to the folder it runs in.
set(LAGOONIA_SCR "$<TARGET_FILE_NAME:lagoonia>")
file(READ "${CMAKE_SOURCE_DIR}/packaging/lagoonia.wxs.in" lagoonia_wxs_template)
string(CONFIGURE "${lagoonia_wxs_template}" lagoonia_wxs_text @ONLY)
file(GENERATE OUTPUT "${lagoonia_wxs}" CONTENT "${lagoonia_wxs_text}")
add_custom_command(OUTPUT "${lagoonia_msi}"
  COMMAND "${LAGOONIA_WIXL}" --arch x64 --output "${lagoonia_msi}" "${lagoonia_wxs}"
  WORKING_DIRECTORY "$<TARGET_FILE_DIR:lagoonia>"
  DEPENDS lagoonia "${lagoonia_wxs}" "${CMAKE_SOURCE_DIR}/packaging/lagoonia.wxs.in"
  COMMENT "Making the installer lagoonia-${PROJECT_VERSION}-x64.msi"
  VERBATIM)
add_custom_target(lagoonia_msi ALL DEPENDS "${lagoonia_msi}")
