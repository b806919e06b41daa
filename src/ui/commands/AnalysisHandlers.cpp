// The TOOLS menu's statistics windows. Each use opens a further window; a window left open
// closes with the main window.
#include "ui/tools/Analyzetext.h"
#include "ui/window/AppForm.h"
#include "ui/tools/CompareTwoTexts.h"
#include "ui/commands/Handlers.h"

namespace ql {
namespace {

const HandlerRegistration analyzeText{handler::Analyzethetext1Click, [](TAppForm& f) {
    auto* window = new TAnalyzetext(f);
    // Stopped before its figures were ready: no window.
    if (!window->analysed()) {
        delete window;
        return;
    }
    f.showToolWindow(window);
}};
const HandlerRegistration compareTwoTexts{handler::CompareTwoTexts1Click,
                                          [](TAppForm& f) { f.showToolWindow(new TCompareTwoTexts(f)); }};

} // namespace
} // namespace ql
