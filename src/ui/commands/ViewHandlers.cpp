// The view options: word wrap, status bar, always on top, full screen, the editor's font and
// background. Each toggle keeps its tick as its state; all but full screen are stored at once
// (ViewToggles.h).
#include "core/SettingValues.h"
#include "core/Strings.h"
#include "platform/IniFile.h"
#include "ui/window/AppForm.h"
#include "ui/window/ColourValues.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/FontDialog.h"
#include "ui/commands/Handlers.h"
#include "ui/window/Prompts.h"
#include "ui/window/SettingKeys.h"
#include "ui/editor/TextView.h"
#include "ui/window/ViewToggles.h"

#include <QApplication>

namespace ql {
namespace {

const HandlerRegistration wordWrap{handler::Wordwrap1Click, [](TAppForm& form) {
    applyWordWrap(form, !form.isChecked(QStringLiteral("Wordwrap1")), Store::Yes);
}};

const HandlerRegistration statusBar{handler::StatusBar1Click, [](TAppForm& form) {
    applyStatusBar(form, !form.isChecked(QStringLiteral("StatusBar1")), Store::Yes);
}};

const HandlerRegistration alwaysOnTop{handler::AlwaysonTop1Click, [](TAppForm& form) {
    applyAlwaysOnTop(form, !form.isChecked(QStringLiteral("AlwaysonTop1")), Store::Yes);
}};

const HandlerRegistration fullScreen{handler::FullScreen1Click, [](TAppForm& form) {
    form.setFullScreenMode(!form.isChecked(QStringLiteral("FullScreen1")));
}};

const HandlerRegistration changeFont{handler::FontProperties1Click, [](TAppForm& form) {
    TextView* editor = form.Memo1().widget();
    const QPalette system = QApplication::palette(editor);
    FontChoice initial{editor->font(), toQColor(form.textColourValue(), system, QPalette::Text), false};
    const std::optional<FontChoice> chosen = form.prompts().chooseFont(initial);
    if (!chosen)
        return;
    editor->setFont(chosen->font);
    if (chosen->colourPicked)
        form.setTextColourValue(plainColourValue(chosen->colour));
    const QFont& f = chosen->font;
    // The key holds points: a font given by its pixel height (the design font) is stored as
    // the points it is shown at, so it looks the same when read back.
    const int size = shownPointSize(f);
    IniFile& ini = form.Ini();
    writeSetting(ini, setting::Textcolor, colourToText(form.textColourValue()));
    writeSetting(ini, setting::Fontname, f.family());
    writeSetting(ini, setting::Fontsize, IntToStr(size));
    writeSetting(ini, setting::Fontstyle, IntToStr(fontStyleCode({f.bold(), f.italic(), f.underline()})));
}};

const HandlerRegistration backgroundColour{handler::BackgroundColor1Click, [](TAppForm& form) {
    const QPalette system = QApplication::palette(form.Memo1().widget());
    const QColor current = toQColor(form.backgroundColourValue(), system, QPalette::Base);
    const std::optional<QColor> chosen = form.prompts().chooseColour(current);
    if (!chosen)
        return;
    form.setBackgroundColourValue(plainColourValue(*chosen));
    writeSetting(form.Ini(), setting::Backgroundcolor, colourToText(form.backgroundColourValue()));
}};

} // namespace

} // namespace ql
