# Fails when a source of the editor library includes a header of the window layer outside
# src/ui/editor (the main window, the commands, the tools): the editor sits below them.
# Run at build time with -DFILES=<sources> -DSTAMP=<file to touch on success>.
set(found "")
foreach(f ${FILES})
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui/")
  foreach(line ${lines})
    if(NOT line MATCHES "[\"<]ui/editor/")
      list(APPEND found "${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "The editor reaches up into the window layer:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
