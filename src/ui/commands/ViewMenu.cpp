// The View menu: the status bar and always on top are stored toggles (ViewToggles.h); full
// screen lasts until it is left.
#include "ui/commands/ViewMenu.h"

#include "ui/window/AppForm.h"
#include "ui/window/ViewToggles.h"

namespace ql::handler {

void StatusBar1Click(TAppForm& form)
{
    applyStatusBar(form, !form.isChecked(QStringLiteral("StatusBar1")), Store::Yes);
}

void AlwaysonTop1Click(TAppForm& form)
{
    applyAlwaysOnTop(form, !form.isChecked(QStringLiteral("AlwaysonTop1")), Store::Yes);
}

void FullScreen1Click(TAppForm& form) { form.setFullScreenMode(!form.isChecked(QStringLiteral("FullScreen1"))); }

} // namespace ql::handler
