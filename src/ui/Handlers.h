#pragma once
// Menu handlers register themselves by name; the command table binds each menu item to the
// handler named in its row. An item whose handler is not registered is shown disabled.
// A handler file does:  static const HandlerRegistration r{"SortLines1Click", [](TAppForm& f) {...}};
#include <QString>
#include <functional>

namespace ql {

class TAppForm;
using MenuHandler = std::function<void(TAppForm&)>;

struct HandlerRegistration {
    HandlerRegistration(const char* name, MenuHandler handler);
};

// nullptr when no handler of that name is registered.
const MenuHandler* findHandler(const QString& name);

// Features that hook into the window's events (close query, drops, item states) register a
// setup that every new main window runs at the end of its creation.
using WindowSetupFn = std::function<void(TAppForm&)>;
struct WindowSetup {
    explicit WindowSetup(WindowSetupFn setup);
};
void runWindowSetups(TAppForm& form);

} // namespace ql
