# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the
# tests run through qemu-user (qemu-aarch64). The C libraries of the hosts
# come from Debian's arm64 -dev packages, unpacked into a sysroot in the
# build folder by scripts/aarch64-sysroot (SHOW_AARCH64_SYSROOT gives
# another); the machine's own /usr is not searched. -DSHOW_HOSTS=OFF builds
# without them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(SHOW_AARCH64_SYSROOT ${CMAKE_BINARY_DIR}/sysroot CACHE PATH "The target's libraries, made by scripts/aarch64-sysroot")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHOW_AARCH64_SYSROOT)
set(CMAKE_SYSROOT ${SHOW_AARCH64_SYSROOT})
# The cross compiler's own C library, beside the sysroot's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config answers for the sysroot's libraries only, with their paths in it.
set(ENV{PKG_CONFIG_LIBDIR}
    ${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/lib/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
# The programs run with the sysroot's loader and C library, which the
# libraries beside them were built against.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${CMAKE_SYSROOT})
set(SHOW_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
