# A fully static viewer stub against musl, with GCC's C++ headers: selfdoc-stub only.
#   SELFDOC_MUSL_ARCH   x86_64 or aarch64
#   SELFDOC_MUSL_ROOT   where musl-dev's usr/ lies ("/" for the host's own package)
#   SELFDOC_MUSL_CXX    the C++ compiler (g++, aarch64-linux-gnu-g++)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SELFDOC_MUSL_ARCH})
set(CMAKE_CXX_COMPILER ${SELFDOC_MUSL_CXX})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SELFDOC_MUSL_ARCH SELFDOC_MUSL_ROOT SELFDOC_MUSL_CXX)
# Where the host cannot run the stub itself, qemu can (the end-to-end tests run it so).
if(NOT SELFDOC_MUSL_ARCH STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
  find_program(CMAKE_CROSSCOMPILING_EMULATOR qemu-${SELFDOC_MUSL_ARCH}-static)
endif()

set(triplet ${SELFDOC_MUSL_ARCH}-linux-musl)
set(musl_lib ${SELFDOC_MUSL_ROOT}/usr/lib/${triplet})
set(musl_include ${SELFDOC_MUSL_ROOT}/usr/include/${triplet})
execute_process(COMMAND ${SELFDOC_MUSL_CXX} -dumpversion OUTPUT_VARIABLE gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${SELFDOC_MUSL_CXX} -dumpmachine OUTPUT_VARIABLE gcc_machine OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${SELFDOC_MUSL_CXX} -print-file-name=include OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${SELFDOC_MUSL_CXX} -print-file-name=crtbeginT.o OUTPUT_VARIABLE crt_begin OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${SELFDOC_MUSL_CXX} -print-file-name=crtend.o OUTPUT_VARIABLE crt_end OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${SELFDOC_MUSL_CXX} -print-libgcc-file-name OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
# GCC's C++ headers: the host's for its own compiler, the cross compiler's under /usr/<machine>.
if(EXISTS /usr/${gcc_machine}/include/c++/${gcc_version})
  set(cxx_include /usr/${gcc_machine}/include/c++/${gcc_version})
  set(cxx_target_include ${cxx_include}/${gcc_machine})
else()
  string(REGEX MATCH "^[0-9]+" gcc_major ${gcc_version})
  set(cxx_include /usr/include/c++/${gcc_major})
  set(cxx_target_include /usr/include/${gcc_machine}/c++/${gcc_major})
endif()

# The headers of glibc make way for musl's; what libstdc++'s headers ask of glibc comes from
# musl_quirks.h.
string(JOIN " " CMAKE_CXX_FLAGS_INIT
  -nostdinc -isystem ${cxx_include} -isystem ${cxx_target_include} -isystem ${musl_include} -isystem ${gcc_include}
  -include ${CMAKE_CURRENT_LIST_DIR}/musl_quirks.h
  -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections -fdata-sections -fno-pie)
# musl applies no RELRO in a static executable; the segment's page alignment was padding only.
string(JOIN " " CMAKE_EXE_LINKER_FLAGS_INIT
  -static -nostdlib ${musl_lib}/crt1.o ${musl_lib}/crti.o ${crt_begin}
  -Wl,--gc-sections -Wl,-z,noseparate-code -Wl,-z,norelro -Wl,--build-id=none -s
  # The data goes on in the file right after the code: with the common page size at its
  # default, the linker may pad the file to a page boundary (up to 4 KB) to save a page of memory.
  -Wl,-z,common-page-size=64)
# The stub is a static executable at a fixed address, its code optimised across its objects.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
set(CMAKE_CXX_STANDARD_LIBRARIES "-L${musl_lib} -lc ${libgcc} ${crt_end} ${musl_lib}/crtn.o")
