#include "ui/window/FileWatch.h"
#include "core/DocumentFlow.h"
#include "platform/FileAccess.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/window/Prompts.h"
#include "ui/editor/TextView.h"
#include "ui/window/WindowDocument.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace ql {

namespace {

struct FileStatus {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    friend bool operator==(const FileStatus& a, const FileStatus& b)
    {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
    friend bool operator!=(const FileStatus& a, const FileStatus& b) { return !(a == b); }
};

FileStatus statusOf(const QString& path)
{
    FileStatus s;
    struct stat st {};
    if (path.isEmpty() || ::stat(nativeFileName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    return s;
}

// What the window knows of its file on disk.
struct WatchedFile {
    QString name;
    FileStatus status;
    bool checking = false;
};

WatchedFile& watched(TAppForm& form) { return form.extension<WatchedFile>(); }

void remember(TAppForm& form)
{
    WatchedFile& w = watched(form);
    w.name = form.currentFileName();
    w.status = statusOf(w.name);
}

// Reads the file again; the caret stays on its line (or the last one).
void reload(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    const qsizetype line = memo.snapshot().lineAt(memo.widget()->selection().position);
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

const WindowSetup setup{[](TAppForm& form) {
    form.addModifiedHook([&form](bool on) {
        if (!on) // opened, saved or emptied: what is on disk is what the window holds
            remember(form);
    });
    form.installEventFilter(new ActivationFilter(form));
}};

} // namespace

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
    WatchedFile& w = watched(form);
    const QString name = form.currentFileName();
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
    w.status = now; // asked once per change
    form.runGuarded([&] {
        if (!now.exists) {
            form.setModified(true);
            form.setPanelText(0, fileGoneText(name));
        } else if (!form.modified()
                   || form.prompts().confirm(savePromptCaption(), changedOnDiskQuestion(name), Prompts::Answer::No)) {
            reload(form);
        }
    });
    watched(form).checking = false;
}

bool mayWriteDocumentFile(TAppForm& form, const QString& path)
{
    const WatchedFile& w = watched(form);
    if (path != w.name || path != form.currentFileName())
        return true;
    const FileStatus now = statusOf(path);
    if (!now.exists || now == w.status)
        return true;
    return form.prompts().confirm(savePromptCaption(), overwriteChangedQuestion(path));
}

} // namespace ql
