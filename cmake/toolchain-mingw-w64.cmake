# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake
# The test programs run under Wine through CTest when Wine is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FW_MINGW_TRIPLE x86_64-w64-mingw32)

# The POSIX thread model: std::thread and std::mutex as the Linux build has them.
find_program(CMAKE_CXX_COMPILER NAMES ${FW_MINGW_TRIPLE}-g++-posix ${FW_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${FW_MINGW_TRIPLE}-gcc-posix ${FW_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${FW_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FW_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry the compiler's runtime inside, so they run without its DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(FW_WINE NAMES wine)
if(FW_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${FW_WINE})
endif()
set(ZLIB_USE_STATIC_LIBS ON)  # zlib inside the programs too, not zlib1.dll beside them
