// Tools > Extract Text...: a new Extract Text window on every use.
#include "ui/AppForm.h"
#include "ui/ExtractText.h"
#include "ui/Handlers.h"

namespace ql {
namespace {

const HandlerRegistration extract1{handler::Extract1Click, [](TAppForm& form) {
    auto* window = new TExtract(form, form.settingsFolder(), {}, &form);
    window->show();
}};

} // namespace
} // namespace ql
