// The Options menu: the editor's font and background, stored at once, and the encoding the
// next save writes.
#include "ui/commands/OptionsMenu.h"

#include "core/SettingValues.h"
#include "core/Strings.h"
#include "platform/IniFile.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/FontDialog.h"
#include "ui/window/AppForm.h"
#include "ui/window/ColourValues.h"
#include "ui/window/Prompts.h"
#include "ui/window/SettingKeys.h"
#include "ui/window/WindowDocument.h"

#include <QApplication>

namespace ql::handler {

void FontProperties1Click(TAppForm& form)
{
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
}

void BackgroundColor1Click(TAppForm& form)
{
    const QPalette system = QApplication::palette(form.Memo1().widget());
    const QColor current = toQColor(form.backgroundColourValue(), system, QPalette::Base);
    const std::optional<QColor> chosen = form.prompts().chooseColour(current);
    if (!chosen)
        return;
    form.setBackgroundColourValue(plainColourValue(*chosen));
    writeSetting(form.Ini(), setting::Backgroundcolor, colourToText(form.backgroundColourValue()));
}

// Choosing an item ends what a save kept of the encoding read (no mark, UTF-16).
void ANSI1Click(TAppForm& form) { setDocumentEncoding(form, TextEncoding::Ansi); }

void UTF81Click(TAppForm& form) { setDocumentEncoding(form, TextEncoding::Utf8Bom); }

} // namespace ql::handler
