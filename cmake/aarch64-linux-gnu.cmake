# Cross build for 64-bit ARM Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu) against the arm64 builds of the same Debian
# libraries, installed side by side with the native ones (multiarch:
# dpkg --add-architecture arm64, then libfoo-dev:arm64).
# scripts/test-arm64.sh installs all of it and runs the tests under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the multiarch folders of the host's own
# root (/usr/lib/aarch64-linux-gnu, /usr/include); programs (pkg-config,
# the compilers) from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Test programs and the tools the build runs go through qemu (binfmt would
# do it too; naming it makes ctest work without binfmt as well).
find_program(TARMAQ_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(TARMAQ_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARMAQ_QEMU_AARCH64})
endif()
