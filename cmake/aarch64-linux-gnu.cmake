# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the
# tests run through qemu-user (qemu-aarch64) with the target's C library.
# The C libraries of the hosts come from Debian's arm64 -dev packages
# (multiarch, scripts/packages-aarch64.txt), which live in the host's own
# /usr under lib/aarch64-linux-gnu; -DSHOW_HOSTS=OFF builds without them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config answers for the target's libraries only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The cross C library runs with its own loader: LD_LIBRARY_PATH keeps the
# loader from taking the multiarch libc of the machine's ld.so.cache, a
# different build of the library that hangs in thread start-up.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
set(SHOW_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
