// The View menu: the status bar and always on top are stored toggles (ViewToggles.h); full
// screen lasts until it is left.
#include "ui/commands/ViewMenu.h"

#include "ui/window/AppForm.h"
#include "ui/window/ViewToggles.h"
#include "ui/window/WindowState.h"

namespace ql::handler {

void StatusBar1Click(TAppForm& form)
{
    applyStatusBar(form, !form.state().statusBar(), Store::Yes);
}

void AlwaysonTop1Click(TAppForm& form)
{
    applyAlwaysOnTop(form, !form.state().alwaysOnTop(), Store::Yes);
}

void FullScreen1Click(TAppForm& form) { form.setFullScreenMode(!form.state().fullScreen()); }

} // namespace ql::handler
