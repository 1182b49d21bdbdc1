# Toolchain for the phone's CPUs on this machine: clang for aarch64 or 32-bit ARM Linux with
# LLVM's libc++ (the standard library the phone's NDK links), linked in statically as the
# app's library is, against Debian's arm64 or armhf multiarch libraries. Programs run
# under qemu-user. scripts/phone-cpu.sh sets the two variables:
#   NV_CROSS_TRIPLE  aarch64-linux-gnu or arm-linux-gnueabihf
#   NV_LIBCXX_ROOT   the unpacked libc++, libc++abi and libunwind of that CPU (their usr/)
set(CMAKE_SYSTEM_NAME Linux)
if(NV_CROSS_TRIPLE MATCHES "^aarch64")
    set(CMAKE_SYSTEM_PROCESSOR aarch64)
    set(nv_qemu qemu-aarch64)
else()
    set(CMAKE_SYSTEM_PROCESSOR armv7-a)
    set(nv_qemu qemu-arm)
endif()
# Try-compiles see the same two settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NV_CROSS_TRIPLE NV_LIBCXX_ROOT)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${NV_CROSS_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${NV_CROSS_TRIPLE})
set(CMAKE_LIBRARY_ARCHITECTURE ${NV_CROSS_TRIPLE})

set(nv_libcxx ${NV_LIBCXX_ROOT}/lib/llvm-14)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${nv_libcxx}/include/c++/v1")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "armv7-a")
    # The phone's armeabi-v7a: ARMv7-A with VFPv3-D16 and hard-float calls here (Debian's armhf).
    # The phone's C library has 64-bit file offsets and inode numbers on 32-bit ARM too;
    # glibc has them only with _FILE_OFFSET_BITS=64 (without it, stat and readdir fail
    # with EOVERFLOW on a file system with large inode numbers).
    string(APPEND CMAKE_CXX_FLAGS_INIT " -march=armv7-a -mfpu=vfpv3-d16 -D_FILE_OFFSET_BITS=64")
    set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -D_FILE_OFFSET_BITS=64")
endif()
set(nv_link "-fuse-ld=lld -nostdlib++ ${nv_libcxx}/lib/libc++.a ${nv_libcxx}/lib/libc++abi.a ${nv_libcxx}/lib/libunwind.a")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${nv_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${nv_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${nv_link}")

# Libraries and headers of the target CPU only; programs (javac, readelf) from this machine.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(NV_QEMU ${nv_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NV_QEMU})
