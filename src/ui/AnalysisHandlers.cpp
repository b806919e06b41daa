// The TOOLS menu's statistics windows. Each use opens a further window; a window left open
// closes with the main window.
#include "ui/Analyzetext.h"
#include "ui/AppForm.h"
#include "ui/CompareTwoTexts.h"
#include "ui/Handlers.h"

namespace ql {
namespace {

void showToolWindow(TAppForm& f, QWidget* window)
{
    const QPointer<QWidget> guarded(window);
    f.addCloseHook([guarded] {
        if (guarded)
            guarded->close();
    });
    window->show();
}

const HandlerRegistration analyzeText{handler::Analyzethetext1Click, [](TAppForm& f) {
    auto* window = new TAnalyzetext(f);
    // Stopped before its figures were ready: no window.
    if (!window->analysed()) {
        delete window;
        return;
    }
    showToolWindow(f, window);
}};
const HandlerRegistration compareTwoTexts{handler::CompareTwoTexts1Click,
                                          [](TAppForm& f) { showToolWindow(f, new TCompareTwoTexts(f)); }};

} // namespace
} // namespace ql
