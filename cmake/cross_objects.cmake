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
