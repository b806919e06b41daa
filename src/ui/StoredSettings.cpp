// The settings read when the main window is created, in their order. A value that cannot be
// converted throws, and the keys after it keep their design state.
#include "core/SettingValues.h"
#include "core/Strings.h"
#include "platform/IniFile.h"
#include "ui/AppForm.h"
#include "ui/EditorAdapter.h"
#include "ui/MemoEdit.h"

#include <QPlainTextEdit>
#include <QStatusBar>

namespace ql {

// An empty value leaves that setting as it is. One QFont is built up and reapplied after each font
// key, so the family, size and style add up in that order.
void TAppForm::applyStoredSettings()
{
    const QString settings = QStringLiteral("Settings");
    const QString options = QStringLiteral("Options");
    const auto read = [this](const QString& section, const char* key) {
        return m_ini->ReadString(section, QString::fromLatin1(key));
    };

    if (const QString v = read(settings, "Textcolor"); !v.isEmpty())
        setTextColourValue(colourFromText(v));
    if (const QString v = read(settings, "Backgroundcolor"); !v.isEmpty())
        setBackgroundColourValue(colourFromText(v));
    QFont font = m_edit->font();
    if (const QString v = read(settings, "Fontname"); !v.isEmpty()) {
        font.setFamily(v);
        m_edit->setFont(font);
    }
    if (const QString v = read(settings, "Fontsize"); !v.isEmpty()) {
        // A negative size is a height in pixels.
        const int size = fontSizeInRange(StrToInt(v));
        if (size > 0)
            font.setPointSize(size);
        else if (size < 0)
            font.setPixelSize(-size);
        m_edit->setFont(font);
    }
    if (const QString v = read(settings, "Fontstyle"); !v.isEmpty()) {
        const FontStyle style = fontStyleFromCode(StrToInt(v));
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        // Strike-out is always cleared, because the style code holds only bold, italic and
        // underline.
        font.setStrikeOut(false);
        m_edit->setFont(font);
    }

    // Each option sets both the menu tick and the widget from one value, so the tick reflects the
    // stored state.
    const bool wrap = onUnlessFalse(read(options, "WordWrap"));
    setChecked(QStringLiteral("Wordwrap1"), wrap);
    m_memo->setWordWrap(wrap);

    const bool onTop = isWord(read(options, "AlwaysOnTop"), "true");
    setChecked(QStringLiteral("AlwaysonTop1"), onTop);
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);

    const bool statusShown = onUnlessFalse(read(options, "StatusBar"));
    setChecked(QStringLiteral("StatusBar1"), statusShown);
    statusBar()->setVisible(statusShown);

    // Exactly one of the two alphabet items ends up ticked.
    const bool turkish = isWord(read(options, "Alphabet"), "turkish");
    setChecked(QStringLiteral("Turkish1"), turkish);
    setChecked(QStringLiteral("English1"), !turkish);
}

} // namespace ql
