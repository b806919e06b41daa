/*
 * WindowSetup objects add their function to one shared list as they are built; runWindowSetups
 * calls the list in that order on a window.
 */
#include "ui/commands/Handlers.h"

#include <vector>

namespace ql {

namespace {
// A function-local static exists before the first WindowSetup uses it, whatever the order in which
// files' statics are built.
std::vector<WindowSetupFn>& setups()
{
    static std::vector<WindowSetupFn> list;
    return list;
}
} // namespace

WindowSetup::WindowSetup(WindowSetupFn setup) { setups().push_back(std::move(setup)); }

void runWindowSetups(TAppForm& form)
{
    for (const WindowSetupFn& setup : setups())
        setup(form);
}

} // namespace ql
