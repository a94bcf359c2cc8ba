# selfdoc_add_viewer(<name> SOURCE <document>
#                    [TARGETS <platform>...] [TITLE <text>] [OUTPUT <file>]
#                    [VIEWER <stub> [<what builds it>...]] [OPTIONS <pack option>...]
#                    [DEPENDS <file>...] [ALL])
#
# Packs a document into a viewer for each platform at build time, as a custom target
# <name>-viewer.
# TARGETS defaults to unix. Each viewer lands in the current binary folder under the name a
# user of that platform expects: <name> (unix), <name>-x86_64 and <name>-aarch64 (the static
# Linux viewers), <NAME>.COM (dos), <name>.html and <name>.exe. With one platform, OUTPUT names
# the file and VIEWER the stub it is packed from (and what must be built first); OPTIONS go to
# selfdoc-pack as they stand; DEPENDS names further files whose change packs it again; ALL
# builds it with everything else.
function(selfdoc_add_viewer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ALL" "SOURCE;TITLE;OUTPUT" "TARGETS;VIEWER;OPTIONS;DEPENDS")
  if(NOT arg_SOURCE)
    message(FATAL_ERROR "selfdoc_add_viewer(${name}): SOURCE names no document")
  endif()
  if(NOT arg_TARGETS)
    set(arg_TARGETS unix)
  endif()
  list(LENGTH arg_TARGETS count)
  if(count GREATER 1 AND (arg_OUTPUT OR arg_VIEWER))
    message(FATAL_ERROR "selfdoc_add_viewer(${name}): OUTPUT and VIEWER go with one target")
  endif()
  # Inside this project the pack tool is being built; elsewhere it is the installed one.
  if(TARGET selfdoc-pack)
    set(tool selfdoc-pack)
  elseif(SELFDOC_PACK_EXECUTABLE)
    set(tool ${SELFDOC_PACK_EXECUTABLE})
  else()
    message(FATAL_ERROR "selfdoc_add_viewer(${name}): no selfdoc-pack (find_package(selfdoc) first)")
  endif()
  cmake_path(ABSOLUTE_PATH arg_SOURCE BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE source)
  set(title)
  if(DEFINED arg_TITLE)
    set(title -t "${arg_TITLE}")
  endif()
  set(viewer_options)
  set(viewer_depends)
  if(arg_VIEWER)
    list(POP_FRONT arg_VIEWER stub)
    set(viewer_options --viewer ${stub})
    set(viewer_depends ${stub} ${arg_VIEWER})
  endif()

  set(outputs)
  foreach(platform ${arg_TARGETS})
    if(arg_OUTPUT)
      cmake_path(ABSOLUTE_PATH arg_OUTPUT BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} OUTPUT_VARIABLE output)
    else()
      selfdoc_viewer_file_name(${name} ${platform} file)
      set(output ${CMAKE_CURRENT_BINARY_DIR}/${file})
    endif()
    add_custom_command(OUTPUT ${output}
      COMMAND ${tool} --target ${platform} ${viewer_options} ${arg_OPTIONS} ${title} -o ${output} ${source}
      DEPENDS ${tool} ${source} ${viewer_depends} ${arg_DEPENDS}
      COMMENT "Packing ${arg_SOURCE} into ${platform} viewer ${output}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  set(all)
  if(arg_ALL)
    set(all ALL)
  endif()
  add_custom_target(${name}-viewer ${all} DEPENDS ${outputs})
endfunction()

# The file name a viewer of <name> gets on <platform>, as its users would look for it.
function(selfdoc_viewer_file_name name platform out)
  if(platform STREQUAL "unix")
    set(file ${name})
  elseif(platform MATCHES "^linux-(.*)$")
    set(file ${name}-${CMAKE_MATCH_1})
  elseif(platform STREQUAL "dos")
    string(TOUPPER ${name}.COM file)
  elseif(platform STREQUAL "html")
    set(file ${name}.html)
  elseif(platform MATCHES "^windows-")
    set(file ${name}.exe)
  else()
    message(FATAL_ERROR "selfdoc_add_viewer: no platform ${platform}")
  endif()
  set(${out} ${file} PARENT_SCOPE)
endfunction()
