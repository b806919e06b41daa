# Menu handlers live in ui/commands, one file per menu: the functions of namespace handler
# that the command table's rows name are declared in commands/XMenu.h and defined in
# commands/XMenu.cpp. A window (ui/tools, ui/window) never defines one: a handler opens its
# window. Run by ctest.
file(GLOB_RECURSE windowFiles "${UI}/tools/*" "${UI}/window/*")
if(NOT windowFiles)
  message(FATAL_ERROR "no files under ${UI}/tools or ${UI}/window")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/ForbiddenLines.cmake")
forbid_lines("a menu handler in a window file (move it to its menu's file in ui/commands)"
  FILES ${windowFiles}
  PATTERNS
    # a handler namespace, a handler defined by its qualified name, a registration of one
    "namespace[ \t]+(ql::)?handler([ \t{]|$)"
    "handler::[A-Za-z0-9_]+[ \t]*\\(TAppForm"
    "HandlerRegistration")

# Each menu's header declares its handlers and the file of the same name defines them all.
file(GLOB menuHeaders "${UI}/commands/*Menu.h")
if(NOT menuHeaders)
  message(FATAL_ERROR "no menu headers (*Menu.h) under ${UI}/commands")
endif()
set(missing "")
foreach(h ${menuHeaders})
  string(REGEX REPLACE "\\.h$" ".cpp" source "${h}")
  if(NOT EXISTS "${source}")
    list(APPEND missing "${source}")
    continue()
  endif()
  file(STRINGS "${h}" declarations REGEX "^void [A-Za-z0-9_]+\\(TAppForm& form\\);")
  if(NOT declarations)
    list(APPEND missing "${h} declares no handler")
  endif()
  file(READ "${source}" body)
  foreach(d ${declarations})
    string(REGEX REPLACE "^void ([A-Za-z0-9_]+)\\(.*" "\\1" name "${d}")
    string(FIND "${body}" "void ${name}(TAppForm& form)" at)
    if(at EQUAL -1)
      list(APPEND missing "${name} (not defined in ${source})")
    endif()
  endforeach()
endforeach()
if(missing)
  message(FATAL_ERROR "menu handlers not defined in their menu's file: ${missing}")
endif()
