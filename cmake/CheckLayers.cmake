# Fails the build when a source file includes a folder above its own layer:
#   storage -> session -> ui -> the parts (navigator, quotelist, editing,
#   search, import, printing, appearance) -> app
# printing/layout (the printed pages, no widgets) stands on session and is
# used by printing and by the command-line program.
# A part never includes another part, nor app/. Run with -DSRC=<src dir>.
get_filename_component(SRC "${SRC}" ABSOLUTE)
set(parts navigator quotelist editing search import printing appearance)
set(allowed_storage storage)
set(allowed_session storage session)
set(allowed_ui storage session ui)
set(allowed_printing/layout storage session printing/layout)
foreach(part ${parts})
  set(allowed_${part} storage session ui ${part})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(problems "")
foreach(file ${sources})
  get_filename_component(dir ${file} DIRECTORY)
  if(NOT DEFINED allowed_${dir})
    continue() # app/ and main.cpp may include every layer
  endif()
  file(STRINGS ${SRC}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" path "${line}")
    set(ok FALSE)
    foreach(prefix ${allowed_${dir}})
      string(FIND "${path}" "${prefix}/" at)
      if(at EQUAL 0)
        string(LENGTH "${prefix}/" plen)
        string(SUBSTRING "${path}" ${plen} -1 rest)
        # The session layer has no sub-folders: "session/x/y.h" is none of its headers.
        if(NOT (prefix STREQUAL "session" AND rest MATCHES "/") )
          set(ok TRUE)
        endif()
      endif()
    endforeach()
    if(NOT ok)
      string(APPEND problems "  ${file}: #include \"${path}\"\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Includes that reach above their layer:\n${problems}")
endif()
