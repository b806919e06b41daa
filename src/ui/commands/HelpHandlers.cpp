// The Help menu.
#include "ui/commands/Handlers.h"
#include "ui/tools/About.h"
#include "ui/window/AppForm.h"

namespace ql {
namespace {

const HandlerRegistration about{handler::HelpAbout1Execute, [](TAppForm& form) {
    TAboutBox box(form.random(), {}, &form);
    box.exec();
}};

} // namespace
} // namespace ql
