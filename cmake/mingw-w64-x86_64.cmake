# Cross build for 64-bit Windows with Debian's mingw-w64, posix thread model (std::thread).
# The test programs run under wine64 through CTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LAGOONIA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LAGOONIA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LAGOONIA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LAGOONIA_MINGW_PREFIX}-windres)
set(CMAKE_ASM_COMPILER ${LAGOONIA_MINGW_PREFIX}-gcc-posix)

# Libraries and headers of the target only; programs (the build's tools) of this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LAGOONIA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads linked in, so each program stands alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(LAGOONIA_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(LAGOONIA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${LAGOONIA_WINE64}")
endif()
