# Cross-compiles the tree with clang for a Debian multiarch target, against the target's own
# -dev packages installed beside the machine's (dpkg --add-architecture): scripts/cross-check.
# MORVANE_CROSS_TRIPLE is aarch64-linux-gnu or arm-linux-gnueabihf; programs run under qemu-user.
if(NOT MORVANE_CROSS_TRIPLE)
  message(FATAL_ERROR "Set MORVANE_CROSS_TRIPLE (aarch64-linux-gnu or arm-linux-gnueabihf)")
endif()
# Seen again by every try_compile of the configure step.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE_CROSS_TRIPLE)

set(CMAKE_SYSTEM_NAME Linux)
if(MORVANE_CROSS_TRIPLE STREQUAL "aarch64-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(morvane_qemu qemu-aarch64)
elseif(MORVANE_CROSS_TRIPLE STREQUAL "arm-linux-gnueabihf")
  # The phone's armeabi-v7a: ARMv7-A with VFPv3-D16 and Thumb-2, as the NDK builds it.
  set(CMAKE_SYSTEM_PROCESSOR armv7-a)
  set(morvane_qemu qemu-arm)
else()
  message(FATAL_ERROR "No cross build for ${MORVANE_CROSS_TRIPLE}")
endif()

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${MORVANE_CROSS_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MORVANE_CROSS_TRIPLE})
set(CMAKE_LIBRARY_ARCHITECTURE ${MORVANE_CROSS_TRIPLE})
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld")
endforeach()

# The target's libraries are in the machine's own folders, under their multiarch names: the
# machine's root is the target's, and only the target's pkg-config files are read.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${MORVANE_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The target's dynamic loader is installed at its usual path, so qemu-user needs no prefix.
find_program(MORVANE_QEMU ${morvane_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVANE_QEMU})
