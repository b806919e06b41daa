// The settings read when the main window is created, in their order. A value that cannot be
// converted throws, and the keys after it keep their design state.
#include "core/SettingValues.h"
#include "core/Strings.h"
#include "platform/IniFile.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/MemoEdit.h"
#include "ui/window/SettingKeys.h"
#include "ui/window/ViewToggles.h"

#include <QStatusBar>

namespace ql {

void TAppForm::applyStoredSettings()
{
    const auto read = [this](SettingKey key) { return readSetting(*m_ini, key); };

    if (const QString v = read(setting::Textcolor); !v.isEmpty())
        setTextColourValue(colourFromText(v));
    if (const QString v = read(setting::Backgroundcolor); !v.isEmpty())
        setBackgroundColourValue(colourFromText(v));
    QFont font = m_edit->font();
    if (const QString v = read(setting::Fontname); !v.isEmpty()) {
        font.setFamily(v);
        m_edit->setFont(font);
    }
    if (const QString v = read(setting::Fontsize); !v.isEmpty()) {
        // Points; a negative size, as earlier versions stored the design font, is a height
        // in pixels.
        const int size = fontSizeInRange(StrToInt(v));
        if (size > 0)
            font.setPointSize(size);
        else if (size < 0)
            font.setPixelSize(-size);
        m_edit->setFont(font);
    }
    if (const QString v = read(setting::Fontstyle); !v.isEmpty()) {
        const FontStyle style = fontStyleFromCode(StrToInt(v));
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        font.setStrikeOut(false);
        m_edit->setFont(font);
    }

    applyWordWrap(*this, onUnlessFalse(read(setting::WordWrap)), Store::No);
    applyAlwaysOnTop(*this, isWord(read(setting::AlwaysOnTop), "true"), Store::No);
    applyStatusBar(*this, onUnlessFalse(read(setting::StatusBar)), Store::No);
    const bool turkish = isWord(read(setting::Alphabet), "turkish");
    applyAlphabet(*this, turkish ? Alphabet::Turkish : Alphabet::English, Store::No);
}

} // namespace ql
