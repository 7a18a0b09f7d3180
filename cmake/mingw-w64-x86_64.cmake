# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-threads
# compilers: std::thread and std::mutex need them). REVEVORA_WINDOWS_DEPS names
# the folder with the libraries built for Windows (scripts/windows/build.sh);
# the test programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REVEVORA_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(REVEVORA_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${REVEVORA_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${REVEVORA_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(REVEVORA_WINE NAMES wine wine64)
if(REVEVORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${REVEVORA_WINE})
endif()
