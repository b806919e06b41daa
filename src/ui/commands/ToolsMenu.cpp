// The TOOLS menu: each item opens its tool window or dialog. The statistics and ID Transformer
// windows open a further window on each use; a window left open closes with the main window.
#include "ui/commands/ToolsMenu.h"

#include "core/KeyedCoding.h"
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

} // namespace

namespace handler {

void Analyzethetext1Click(TAppForm& form)
{
    auto* window = new TAnalyzetext(form);
    // Stopped before its figures were ready: no window.
    if (!window->analysed()) {
        delete window;
        return;
    }
    form.showToolWindow(window);
}

void CompareTwoTexts1Click(TAppForm& form) { form.showToolWindow(new TCompareTwoTexts(form)); }

void Code1Click(TAppForm& form) { runKeyDialog(form, CodingDirection::Code); }

void Decode1Click(TAppForm& form) { runKeyDialog(form, CodingDirection::Decode); }

void Extract1Click(TAppForm& form)
{
    auto* window = new TExtract(form, form.settingsFolder(), {}, &form);
    window->show();
}

void IDTransformer1Click(TAppForm& form) { form.showToolWindow(new TIDTrans(form)); }

} // namespace handler

} // namespace ql
