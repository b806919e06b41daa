// Tools > Extract Text...: a new Extract Text window on every use.
#include "ui/window/AppForm.h"
#include "ui/tools/ExtractText.h"
#include "ui/commands/Handlers.h"

namespace ql {
namespace {

const HandlerRegistration extract1{handler::Extract1Click, [](TAppForm& form) {
    auto* window = new TExtract(form, form.settingsFolder(), {}, &form);
    window->show();
}};

} // namespace
} // namespace ql
