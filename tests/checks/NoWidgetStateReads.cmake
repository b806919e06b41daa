# Handlers and tool windows read the window's state from its model (WindowState), never from
# a widget that shows it: not a menu item's tick by name, not a status panel's text. Run by
# ctest.
file(GLOB_RECURSE files "${UI}/commands/*" "${UI}/tools/*")
if(NOT files)
  message(FATAL_ERROR "no files under ${UI}/commands or ${UI}/tools")
endif()
set(patterns
  # the main window's tick of an item: form.isChecked(...), m_form.isChecked(...)
  "(^|[^A-Za-z0-9_])(form|m_form|f|owner|m_owner|mainForm|m_mainForm)(\\(\\))?(\\.|->)isChecked[ \t]*\\("
  # an item's tick named by a string or a constant
  "isChecked[ \t]*\\([ \t]*(QStringLiteral|QString|QLatin1String|\"|k[A-Z])"
  # a menu action's tick
  "menuAction[ \t]*\\(.*(\\.|->)isChecked"
  # a status panel's text
  "(^|[^A-Za-z0-9_])panelText[ \t]*\\("
  "currentMessage[ \t]*\\("
)
include("${CMAKE_CURRENT_LIST_DIR}/ForbiddenLines.cmake")
forbid_lines("read the window's state from form.state(), not from a tick or a status panel"
             FILES ${files} PATTERNS ${patterns})
