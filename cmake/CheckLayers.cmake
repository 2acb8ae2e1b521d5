# Fails the build when a source file includes a folder above its own layer:
#   storage -> app/core -> ui -> the parts (navigator, quotelist, editing,
#   search, import, printing, appearance) -> app
# printing/layout (the printed pages, no widgets) stands on app/core and is
# used by printing and by the command-line program.
# A part never includes another part, nor app/. Run with -DSRC=<src dir>.
get_filename_component(SRC "${SRC}" ABSOLUTE)
set(parts navigator quotelist editing search import printing appearance)
set(allowed_storage storage)
set(allowed_app/core storage app/core)
set(allowed_ui storage app/core ui)
set(allowed_printing/layout storage app/core printing/layout)
foreach(part ${parts})
  set(allowed_${part} storage app/core ui ${part})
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
        # "app/core/x.h" must not pass as "app/..." and "ui/x/y.h" stays in ui.
        if(NOT (prefix STREQUAL "app/core" AND rest MATCHES "/") )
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
