# Cross-builds the programs as 64-bit Windows console programs with the
# mingw-w64 compilers (Debian package mingw-w64):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

# Headers and libraries come from the cross environment only; programs
# (the build tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run-time libraries go into each program, so that it needs
# no DLL beyond those of the system.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The programs run on the build host through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The tests are built for the host and run the programs through Wine, so a
# cross build makes the programs only.
set(WORDGAMES_TESTS OFF CACHE BOOL "Build the tests")
