/*
 * Keeps a stat snapshot of the document's file and compares fresh stats against it.
 * watchDocumentFile must run once per window: its modified hook takes the snapshot whenever
 * setModified(false) runs. Its event filter then defers checkDocumentFile to a zero timer after
 * each activation. checkDocumentFile and mayWriteDocumentFile both compare the snapshot with a
 * fresh stat; the check first skips while it is already asking or while a command runs.
 */
#include "ui/window/FileWatch.h"
#include "core/DocumentFlow.h"
#include "platform/FileAccess.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/window/Prompts.h"
#include "ui/window/WindowDocument.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>


namespace ql {

namespace {

FileStatus statusOf(const QString& path)
{
    FileStatus s;
    struct stat st {};
    // An empty, missing or unreadable path gives the default status with exists false, so two
    // missing files compare equal.
    if (path.isEmpty() || ::stat(nativeFileName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Nanoseconds are kept, so two writes within the same second still differ where the filesystem
    // records sub-second times.
    s.modified = st.st_mtim;
    return s;
}

void remember(TAppForm& form)
{
    WatchedFile& w = form.watchedFile();
    w.name = form.currentFileName();
    w.status = statusOf(w.name);
}

// Reads the file again; the caret stays on its line (or the last one).
void reload(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    // The line index is taken before the reload. With the caret on index 40 and a reloaded file of
    // 12 lines, the caret goes to the start of index 11, the last line.
    const qsizetype line = memo.snapshot().lineAt(memo.caretPosition());
    loadWindowDocument(form, form.currentFileName());
    const TextSnapshot text = memo.snapshot();
    memo.setSelection(text.position(std::min(line, text.lineCount() - 1), 0), 0);
    form.ImlecNerede();
}

class ActivationFilter : public QObject {
public:
    explicit ActivationFilter(TAppForm& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watchedObject, QEvent* event) override
    {
        // Reacts only to activation of the window itself; returning false lets the event go on as
        // usual.
        if (watchedObject == &m_form && event->type() == QEvent::WindowActivate) {
            // Out of the event's handling: the check may ask or read on the worker.
            QTimer::singleShot(0, &m_form, [form = QPointer<TAppForm>(&m_form)] {
                if (form)
                    checkDocumentFile(*form);
            });
        }
        return false;
    }

private:
    TAppForm& m_form;
};

} // namespace

void watchDocumentFile(TAppForm& form)
{
    form.addModifiedHook([&form](bool on) {
        if (!on) // opened, saved or emptied: what is on disk is what the window holds
            remember(form);
    });
    form.installEventFilter(new ActivationFilter(form));
}

QString changedOnDiskQuestion(const QString& fileName)
{
    return QStringLiteral("%1 was changed by another program. Reload it and lose your changes?").arg(fileName);
}

QString overwriteChangedQuestion(const QString& fileName)
{
    return QStringLiteral("%1 was changed by another program since it was opened or saved. Save over it?").arg(fileName);
}

QString fileGoneText(const QString& fileName)
{
    return QStringLiteral("%1 was deleted or moved away").arg(fileName);
}

void checkDocumentFile(TAppForm& form)
{
    WatchedFile& w = form.watchedFile();
    const QString name = form.currentFileName();
    // The checking flag stops a second check, for example one caused when the confirm box closes
    // and the window is activated again.
    if (name.isEmpty() || w.checking || form.runner().busy())
        return;
    if (name != w.name) {
        // Named without an open or save (a recovered document): nothing to compare with yet.
        remember(form);
        return;
    }
    const FileStatus now = statusOf(name);
    if (now == w.status)
        return;
    w.checking = true;
    // Stored before asking, so declining does not ask again on the next activation.
    w.status = now; // asked once per change
    form.runGuarded([&] {
        if (!now.exists) {
            // A vanished file raises no dialog: the document is marked modified and panel 0 names
            // the file as gone.
            form.setModified(true);
            form.setPanelText(0, fileGoneText(name));
        } else if (!form.modified()
                   || form.prompts().confirm(savePromptCaption(), changedOnDiskQuestion(name), Prompts::Answer::No)) {
            reload(form);
        }
    });
    // Reset after runGuarded, which catches errors, so the flag clears even when the reload fails.
    form.watchedFile().checking = false;
}

bool mayWriteDocumentFile(TAppForm& form, const QString& path)
{
    const WatchedFile& w = form.watchedFile();
    // Only the remembered document file is guarded; saving to any other path goes ahead.
    if (path != w.name || path != form.currentFileName())
        return true;
    const FileStatus now = statusOf(path);
    // A file deleted since it was opened or saved, or one still unchanged, is written without
    // asking.
    if (!now.exists || now == w.status)
        return true;
    return form.prompts().confirm(savePromptCaption(), overwriteChangedQuestion(path));
}

} // namespace ql
