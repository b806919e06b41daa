// The view options: word wrap, status bar, always on top, full screen, the editor's font and
// background. Each toggle keeps its tick as its state; all but full screen are stored at once.
#include "core/SettingValues.h"
#include "core/Strings.h"
#include "platform/IniFile.h"
#include "ui/AppForm.h"
#include "ui/ColourValues.h"
#include "ui/EditorAdapter.h"
#include "ui/Handlers.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace ql {
namespace {

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

const HandlerRegistration wordWrap{"Wordwrap1Click", [](TAppForm& form) {
    const bool on = !form.isChecked(QStringLiteral("Wordwrap1"));
    form.setChecked(QStringLiteral("Wordwrap1"), on);
    // Stored before the editor changes: a failed write leaves the editor as it was.
    form.Ini().WriteString(QStringLiteral("Options"), QStringLiteral("WordWrap"), boolText(on));
    form.Memo1().setWordWrap(on);
}};

const HandlerRegistration statusBar{"StatusBar1Click", [](TAppForm& form) {
    const bool on = !form.isChecked(QStringLiteral("StatusBar1"));
    form.setChecked(QStringLiteral("StatusBar1"), on);
    form.statusBar()->setVisible(on);
    form.Ini().WriteString(QStringLiteral("Options"), QStringLiteral("StatusBar"), boolText(on));
}};

const HandlerRegistration alwaysOnTop{"AlwaysonTop1Click", [](TAppForm& form) {
    const bool on = !form.isChecked(QStringLiteral("AlwaysonTop1"));
    form.setChecked(QStringLiteral("AlwaysonTop1"), on);
    const bool visible = form.isVisible();
    form.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        form.show(); // changing a window flag hides the window
    form.Ini().WriteString(QStringLiteral("Options"), QStringLiteral("AlwaysOnTop"), boolText(on));
}};

const HandlerRegistration fullScreen{"FullScreen1Click", [](TAppForm& form) {
    form.setFullScreenMode(!form.isChecked(QStringLiteral("FullScreen1")));
}};

const HandlerRegistration changeFont{"FontProperties1Click", [](TAppForm& form) {
    QPlainTextEdit* editor = form.Memo1().widget();
    const QPalette system = QApplication::palette(editor);
    FontChoice initial{editor->font(), toQColor(form.textColourValue(), system, QPalette::Text), false};
    const std::optional<FontChoice> chosen = form.prompts().chooseFont(initial);
    if (!chosen)
        return;
    editor->setFont(chosen->font);
    if (chosen->colourPicked)
        form.setTextColourValue(plainColourValue(chosen->colour));
    const QFont& f = chosen->font;
    // A font given by its pixel height is stored as a negative size.
    const int size = f.pointSize() > 0 ? f.pointSize() : -f.pixelSize();
    const QString settings = QStringLiteral("Settings");
    IniFile& ini = form.Ini();
    ini.WriteString(settings, QStringLiteral("Textcolor"), colourToText(form.textColourValue()));
    ini.WriteString(settings, QStringLiteral("Fontname"), f.family());
    ini.WriteString(settings, QStringLiteral("Fontsize"), IntToStr(size));
    ini.WriteString(settings, QStringLiteral("Fontstyle"),
                    IntToStr(fontStyleCode({f.bold(), f.italic(), f.underline()})));
}};

const HandlerRegistration backgroundColour{"BackgroundColor1Click", [](TAppForm& form) {
    const QPalette system = QApplication::palette(form.Memo1().widget());
    const QColor current = toQColor(form.backgroundColourValue(), system, QPalette::Base);
    const std::optional<QColor> chosen = form.prompts().chooseColour(current);
    if (!chosen)
        return;
    form.setBackgroundColourValue(plainColourValue(*chosen));
    form.Ini().WriteString(QStringLiteral("Settings"), QStringLiteral("Backgroundcolor"),
                           colourToText(form.backgroundColourValue()));
}};

} // namespace
} // namespace ql
