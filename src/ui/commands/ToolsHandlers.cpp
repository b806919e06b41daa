// The TOOLS menu: each item opens its tool window or dialog. The statistics and ID Transformer
// windows open a further window on each use; a window left open closes with the main window.
#include "core/KeyedCoding.h"
#include "ui/commands/Handlers.h"
#include "ui/tools/Analyzetext.h"
#include "ui/tools/CompareTwoTexts.h"
#include "ui/tools/Crypto.h"
#include "ui/tools/ExtractText.h"
#include "ui/tools/Transformer.h"
#include "ui/window/AppForm.h"

namespace ql {
namespace {

void runKeyDialog(TAppForm& form, CodingDirection direction)
{
    Tcrypt dialog(form, direction, &form);
    dialog.exec();
}

const HandlerRegistration handlers[] = {
    {handler::Analyzethetext1Click, [](TAppForm& f) {
         auto* window = new TAnalyzetext(f);
         // Stopped before its figures were ready: no window.
         if (!window->analysed()) {
             delete window;
             return;
         }
         f.showToolWindow(window);
     }},
    {handler::CompareTwoTexts1Click, [](TAppForm& f) { f.showToolWindow(new TCompareTwoTexts(f)); }},
    {handler::Code1Click, [](TAppForm& f) { runKeyDialog(f, CodingDirection::Code); }},
    {handler::Decode1Click, [](TAppForm& f) { runKeyDialog(f, CodingDirection::Decode); }},
    {handler::Extract1Click, [](TAppForm& f) {
         auto* window = new TExtract(f, f.settingsFolder(), {}, &f);
         window->show();
     }},
    {handler::IDTransformer1Click, [](TAppForm& f) { f.showToolWindow(new TIDTrans(f)); }},
};

} // namespace
} // namespace ql
