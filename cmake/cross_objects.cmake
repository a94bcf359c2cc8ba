# What every freestanding build of the viewer's logic takes (the DOS and browser viewers, the
# freestanding check): no C++ runtime, no library, warnings on.
set(SELFDOC_FREESTANDING_FLAGS
  -std=c++20 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -nostdlib
  -Wall -Wextra -Wpedantic -I${PROJECT_SOURCE_DIR})
# 16-bit code for a 386 with nothing the DOS program lacks, as the DOS viewer and the
# freestanding check compile it.
set(SELFDOC_16BIT_FLAGS
  -m16 -march=i386 -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie -fno-stack-protector
  -fno-tree-loop-distribute-patterns --param=min-pagesize=0)

# Objects of a face built with its own compiler and flags, apart from the host's: one custom
# command per source, objects named by their path below the project.
#   selfdoc_cross_objects(OUTPUT_VARIABLE COMPILER "FLAGS" FACE_NAME SOURCES...)
function(selfdoc_cross_objects out compiler flags face)
  set(objects)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(REPLACE "/" "_" name ${relative})
    set(object ${CMAKE_CURRENT_BINARY_DIR}/objects/${name}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${compiler} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${relative} for ${face}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()
