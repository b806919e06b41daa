#pragma once
// The menu bar of the main window, row for row: reading CommandTable.cpp is reading the menu.
#include "ui/commands/Handlers.h"

#include <QString>
#include <vector>

namespace ql {

struct CommandRow {
    enum Kind { Menu, Submenu, Item, Separator };
    enum Flag {
        None = 0,
        Checkable = 1,
        CheckedAtStart = 2 | Checkable,
        // It only reads the document or changes the view: it stays usable while a command runs.
        DuringRun = 4,
    };

    int depth;            // 0: a menu of the menu bar; 1: its item; 2, 3: submenu items
    Kind kind;
    const char* name;     // the item's name (FileNewItem, Wordwrap1, ...)
    const char* caption;  // "&" marks the access key, "&&" shows "&"
    const char* hint;     // "short|long"; a hint without "|" serves as both
    const char* shortcut; // QKeySequence text, or ""
    int icon;             // index of the menu icon, or -1
    MenuHandler handler;  // the handler it runs, declared in the menu's header (FileMenu.h,
                          // ...); nullptr for none. A submenu's handler runs as it opens.
    int flags;

    QString shortHint() const;
    QString longHint() const;
};

const std::vector<CommandRow>& commandTable();

// The row that runs handler; nullptr when none does.
const CommandRow* rowOf(MenuHandler handler);

// Whether the menu item that runs handler may be used while a command runs.
bool usableDuringRun(MenuHandler handler);

} // namespace ql
