// The view options: word wrap, status bar, always on top. Each keeps its tick as its state
// and stores it in the settings at once.
#include "platform/IniFile.h"
#include "ui/AppForm.h"
#include "ui/EditorAdapter.h"
#include "ui/Handlers.h"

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

} // namespace
} // namespace ql
