#pragma once
// A menu item's handler is a plain function of namespace handler, declared in the header of
// its menu (FileMenu.h, EditMenu.h, ... in ui/commands/) and defined in the file of the same
// name; the command table's row names the function itself, so "go to definition" on a row
// leads to its code. A row without a handler (a menu, a separator) holds nullptr.
#include <QString>
#include <functional>

namespace ql {

class TAppForm;
using MenuHandler = void (*)(TAppForm&);

// Features that hook into the window's events (close query, drops, item states) register a
// setup that every new main window runs at the end of its creation.
using WindowSetupFn = std::function<void(TAppForm&)>;
struct WindowSetup {
    explicit WindowSetup(WindowSetupFn setup);
};
void runWindowSetups(TAppForm& form);

} // namespace ql
