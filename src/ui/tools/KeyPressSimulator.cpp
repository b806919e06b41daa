#include "ui/tools/KeyPressSimulator.h"
#include "core/CodePage.h"
#include "core/Strings.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/Prompts.h"
#include "ui/window/WindowState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>

namespace ql {

namespace {

bool userKeyMode(TAppForm& form) { return form.state().userTyping(); }

void leaveUserKeyMode(TAppForm& form)
{
    KeyPressSimulator& s = form.keyPressSimulator();
    form.state().setUserTyping(false);
    // The document as it was when the mode started, followed by one CR LF.
    form.Memo1().setText(s.SimulatorLines.Text());
    s.SimulatorLines.Clear();
    s.SimulatorText.clear();
}

// Every key in the editor: Esc stops the computer's run; a key that types a character types
// the next one of the saved document while user-key mode is on.
bool keyHook(TAppForm& form, QKeyEvent& e)
{
    KeyPressSimulator& s = form.keyPressSimulator();
    if (e.key() == Qt::Key_Escape && s.running)
        s.StopRequested = true;
    if (e.text().isEmpty() || !userKeyMode(form) || e.key() == Qt::Key_Delete)
        return false; // Delete types nothing, whatever text the platform gives it
    if (e.key() == Qt::Key_Escape || e.text() == QStringLiteral("\x1b")) {
        leaveUserKeyMode(form);
        return true;
    }
    // Strictly less: the final LF of the text is never typed, so the user ends on a lone CR.
    if (s.SimulatorPos < s.SimulatorText.size()) {
        Add(form, QString(s.SimulatorText[s.SimulatorPos - 1]), 1);
        ++s.SimulatorPos;
        return true;
    }
    return false; // the text is used up: the key types itself
}

// The pause between two typed characters, waited out on the runner's worker: the window
// repaints meanwhile, and Esc or Cancel end the replay.
void pauseOnRunner(TAppForm& form, int ms, KeyPressSimulator& s)
{
    try {
        form.runner().runWork([ms](const Progress& progress) {
            QElapsedTimer clock;
            clock.start();
            progress.check(0, ms);
            for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
                QThread::msleep(ulong(std::min<qint64>(left, 10)));
                progress.throwIfStopped();
            }
        });
    } catch (const Cancelled&) {
        s.StopRequested = true;
    }
}

void installHooks(TAppForm& form)
{
    KeyPressSimulator& s = form.keyPressSimulator();
    if (s.hooked)
        return;
    s.hooked = true;
    TAppForm* f = &form;
    form.addKeyHook([f](QKeyEvent& e) { return keyHook(*f, e); });
    // A run still typing when the window closes stops there; the copy on disk goes.
    form.addCloseHook([f] {
        KeyPressSimulator& s = f->keyPressSimulator();
        s.StopRequested = true;
        s.savedCopy.reset();
    });
}

// Puts the saved document on disk before the editor is emptied. A failure to write it
// throws, and the mode is not entered: the editor keeps the document.
void keepSavedCopy(TAppForm& form, KeyPressSimulator& s)
{
    if (!s.savedCopy)
        s.savedCopy = std::make_unique<PrivateTempFile>(QStringLiteral("quillory-typing-XXXXXX.txt"));
    s.savedCopy->write(encodeOwnFile(s.SimulatorLines.Text(), form.ansiCodePage()));
}

bool nothingToType(TAppForm& form)
{
    if (!TrimView(form.Memo1().text()).isEmpty())
        return false;
    form.prompts().information(simulatorRefusalCaption(), simulatorRefusalText());
    return true;
}

} // namespace

void startComputerTyping(TAppForm& form)
{
    KeyPressSimulator& s = form.keyPressSimulator();
    // One run at a time, and not while the user types the document: the saved document
    // would be overwritten by the half-typed one.
    if (s.running || userKeyMode(form))
        return;
    if (nothingToType(form))
        return;
    installHooks(form);
    s.StopRequested = false;
    form.state().setComputerTyping(true);
    try {
        Talk(form);
    } catch (...) {
        form.state().setComputerTyping(false); // the saved copy could not be written
        throw;
    }
}

void toggleUserTyping(TAppForm& form)
{
    KeyPressSimulator& s = form.keyPressSimulator();
    if (userKeyMode(form)) {
        leaveUserKeyMode(form);
        return;
    }
    if (s.running)
        return;
    if (nothingToType(form))
        return;
    installHooks(form);
    s.SimulatorLines.Clear();
    s.SimulatorLines.Add(form.Memo1().text());
    keepSavedCopy(form, s);
    form.state().setUserTyping(true);
    s.SimulatorPos = 1;
    s.SimulatorText = s.SimulatorLines.Text();
    form.Memo1().clear(EditorAdapter::Notify::No);
    form.ImlecNerede();
}

void endUserKeyMode(TAppForm& form)
{
    if (userKeyMode(form))
        leaveUserKeyMode(form);
}

QString simulatorRefusalCaption() { return QStringLiteral("KeyPress Simulator"); }
QString simulatorRefusalText() { return QStringLiteral("Open a text file first.\rThen click KeyPress Simulator."); }

void Talk(TAppForm& form)
{
    KeyPressSimulator& s = form.keyPressSimulator();
    EditorAdapter& memo = form.Memo1();
    // Text lines, not display rows: with word wrap on, a wrapped line comes back whole.
    s.SimulatorLines.SetText(memo.text());
    keepSavedCopy(form, s);
    s.running = true;
    memo.clear(EditorAdapter::Notify::No);
    form.ImlecNerede();
    form.random().Randomize();

    const auto finish = [&] {
        s.running = false;
        form.state().setComputerTyping(false);
        form.setPanelText(0, QString());
    };
    const TStringList& lines = s.SimulatorLines;
    qsizetype i = 0;
    do {
        memo.addLine(QString());
        qsizetype k = 1;
        do {
            form.setPanelText(0, QStringLiteral("Press ESC to stop"));
            if (lines.Strings(i).isEmpty()) {
                memo.addLine(QString());
                ++i;
                if (i >= lines.Count()) {
                    finish();
                    return;
                }
            } else {
                // The line being typed is the last one: its character goes before the final
                // CR LF, and the caret stays at the end of the typing.
                const qsizetype end = std::max<qsizetype>(0, memo.length() - 2);
                memo.setSelection(end, 0);
                memo.replaceSelection(QString(lines.Strings(i)[k - 1]));
                const int ms = int(form.random().Random(100));
                if (s.pause)
                    s.pause(ms);
                else
                    pauseOnRunner(form, ms, s);
                if (s.StopRequested) {
                    memo.setText(lines.Text());
                    finish();
                    return;
                }
                QCoreApplication::processEvents(); // where an Esc is seen
                ++k;
            }
        } while (k <= lines.Strings(i).size());
        ++i;
    } while (i < lines.Count());
    finish();
}

void Add(TAppForm& form, const QString& text, qsizetype pushCursor)
{
    EditorAdapter& memo = form.Memo1();
    const qsizetype start = memo.selStart();
    const QString whole = memo.text();
    // The whole text is set again so that a CR typed before and the LF typed now become one
    // CR LF break, as the text says.
    memo.setText(whole.left(start) + text + whole.mid(start));
    memo.setSelection(start + pushCursor, 0);
}

} // namespace ql
