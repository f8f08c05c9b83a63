# Cross-builds for 64-bit ARM (the phones' architecture) with Debian's cross
# compiler, against the arm64 multiarch -dev packages, and runs what it builds
# (tests, test discovery, the game the tests start) under qemu's user-mode
# emulator. scripts/test-arm64.sh sets up the packages and uses this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc-12)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++-12)

# The arm64 libraries live beside the native ones (multiarch), so the root is /
# and only the architecture's own directories are searched for libraries.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(TORNADO_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TORNADO_QEMU_AARCH64} -L /)
