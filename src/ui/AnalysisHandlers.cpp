// The TOOLS menu's statistics windows. Each use opens a further window; a window left open
// closes with the main window.
#include "ui/Analyzetext.h"
#include "ui/AppForm.h"
#include "ui/CompareTwoTexts.h"
#include "ui/Handlers.h"

namespace ql {
namespace {

template <class Window>
void openToolWindow(TAppForm& f)
{
    auto* window = new Window(f);
    const QPointer<QWidget> guarded(window);
    f.addCloseHook([guarded] {
        if (guarded)
            guarded->close();
    });
    window->show();
}

const HandlerRegistration analyzeText{handler::Analyzethetext1Click, openToolWindow<TAnalyzetext>};
const HandlerRegistration compareTwoTexts{handler::CompareTwoTexts1Click, openToolWindow<TCompareTwoTexts>};

} // namespace
} // namespace ql
