// The Help menu.
#include "ui/commands/HelpMenu.h"

#include "ui/tools/About.h"
#include "ui/window/AppForm.h"

namespace ql::handler {

void HelpAbout1Execute(TAppForm& form)
{
    TAboutBox box(form.random(), {}, &form);
    box.exec();
}

} // namespace ql::handler
