#include "ui/window/ViewToggles.h"

#include "core/SettingValues.h"
#include "platform/IniFile.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/window/AppForm.h"
#include "ui/window/SettingKeys.h"
#include "ui/window/WindowState.h"

#include <QStatusBar>

namespace ql {
namespace {

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

void applyWordWrap(TAppForm& form, bool on, Store store)
{
    WindowState& state = form.state();
    state.setWordWrap(on);
    // Stored before the editor changes: a failed write leaves the editor as it was.
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::WordWrap, boolText(state.wordWrap()));
    form.Memo1().setWordWrap(state.wordWrap());
}

void applyStatusBar(TAppForm& form, bool on, Store store)
{
    WindowState& state = form.state();
    state.setStatusBar(on);
    // A run showing its progress keeps the bar until it ends.
    form.statusBar()->setVisible(state.statusBar() || form.runner().statusBarLent());
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::StatusBar, boolText(state.statusBar()));
}

void applyAlwaysOnTop(TAppForm& form, bool on, Store store)
{
    WindowState& state = form.state();
    state.setAlwaysOnTop(on);
    const bool visible = form.isVisible();
    form.setWindowFlag(Qt::WindowStaysOnTopHint, state.alwaysOnTop());
    if (visible)
        form.show(); // changing a window flag hides the window
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::AlwaysOnTop, boolText(state.alwaysOnTop()));
}

void applyAlphabet(TAppForm& form, Alphabet chosen, Store store)
{
    WindowState& state = form.state();
    state.setAlphabet(chosen);
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::Alphabet, alphabetSettingValue(state.alphabet()));
}

} // namespace ql
