# Whether a menu item is enabled is decided in one place, commands/ItemStates.cpp
# (updateItemStates over itemEnabled). No other file of the window layer enables or disables
# a menu item, a menu or the menu bar; a tool window enabling its own buttons and edits is its
# own business. Run by ctest.
file(GLOB_RECURSE files "${UI}/commands/*" "${UI}/window/*" "${UI}/tools/*" "${UI}/widgets/*")
if(NOT files)
  message(FATAL_ERROR "no files under ${UI}")
endif()
set(decider "${UI}/commands/ItemStates.cpp")
if(NOT EXISTS "${decider}")
  message(FATAL_ERROR "the one decider ${decider} is gone")
endif()
list(REMOVE_ITEM files "${decider}")
set(patterns
  # a menu item found by name, then enabled or disabled
  "(menuAction|findChild<QAction[ \t]*\\*>)[ \t]*\\(.*set(Enabled|Disabled)[ \t]*\\("
  # an action, a menu or the menu bar held in a variable or returned by a call
  "(^|[^A-Za-z0-9_])[A-Za-z0-9_]*([Aa]ction|[Mm]enu|[Mm]enuBar|[Ii]tem)[A-Za-z0-9_]*(\\(\\))?[ \t]*(\\.|->)[ \t]*set(Enabled|Disabled)[ \t]*\\("
  # a signal wired to an action's or a menu's enabled state
  "Q(Action|Menu|MenuBar)::set(Enabled|Disabled)"
)
include("${CMAKE_CURRENT_LIST_DIR}/ForbiddenLines.cmake")
forbid_lines("a menu item's enabled state decided outside commands/ItemStates.cpp"
             FILES ${files} PATTERNS ${patterns})
