#include "ui/window/ViewToggles.h"

#include "core/SettingValues.h"
#include "platform/IniFile.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/window/AppForm.h"
#include "ui/window/SettingKeys.h"

#include <QStatusBar>

namespace ql {
namespace {

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

void applyWordWrap(TAppForm& form, bool on, Store store)
{
    form.setChecked(QStringLiteral("Wordwrap1"), on);
    // Stored before the editor changes: a failed write leaves the editor as it was.
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::WordWrap, boolText(on));
    form.Memo1().setWordWrap(on);
}

void applyStatusBar(TAppForm& form, bool on, Store store)
{
    form.setChecked(QStringLiteral("StatusBar1"), on);
    // A run showing its progress keeps the bar until it ends.
    form.statusBar()->setVisible(on || form.runner().statusBarLent());
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::StatusBar, boolText(on));
}

void applyAlwaysOnTop(TAppForm& form, bool on, Store store)
{
    form.setChecked(QStringLiteral("AlwaysonTop1"), on);
    const bool visible = form.isVisible();
    form.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        form.show(); // changing a window flag hides the window
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::AlwaysOnTop, boolText(on));
}

void applyAlphabet(TAppForm& form, Alphabet chosen, Store store)
{
    const bool turkish = chosen == Alphabet::Turkish;
    form.setChecked(QStringLiteral("Turkish1"), turkish);
    form.setChecked(QStringLiteral("English1"), !turkish);
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::Alphabet, alphabetSettingValue(chosen));
}

} // namespace ql
