#include "ui/window/RecoveryKeeper.h"
#include "core/DocumentFlow.h"
#include "platform/RecoveryWriter.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/window/Prompts.h"
#include "ui/editor/TextView.h"
#include "ui/window/WindowDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <optional>

#include <unistd.h>

namespace ql {

namespace {

// The names an entry gives the document's encoding; "UTF-8" (written with a mark) and "ANSI"
// are what older entries hold.
struct EncodingName {
    TextEncoding encoding;
    const char16_t* name;
};
constexpr EncodingName kEncodingNames[] = {
    {TextEncoding::Ansi, u"ANSI"},
    {TextEncoding::Utf8Bom, u"UTF-8"},
    {TextEncoding::Utf8, u"UTF-8 without mark"},
    {TextEncoding::Utf16LeBom, u"UTF-16LE"},
    {TextEncoding::Utf16BeBom, u"UTF-16BE"},
};

QString encodingName(TextEncoding encoding)
{
    for (const EncodingName& e : kEncodingNames)
        if (e.encoding == encoding)
            return QString::fromUtf16(e.name);
    return QString();
}

std::optional<TextEncoding> encodingNamed(const QString& name)
{
    for (const EncodingName& e : kEncodingNames)
        if (name == QStringView(e.name))
            return e.encoding;
    return std::nullopt;
}

QString failureText(const QString& reason)
{
    return QStringLiteral("Unsaved changes cannot be kept for recovery: ") + reason;
}

void unlinkFile(const QString& path) { ::unlink(nativeFileName(path).constData()); }

// Temporary files a write of the entry left when its editor was stopped half way.
void removeLeftTemporaries(const QString& entryPath)
{
    const QFileInfo entry(entryPath);
    const QStringList left = entry.dir().entryList({u'.' + entry.fileName() + QStringLiteral(".*")},
                                                   QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        unlinkFile(entry.dir().filePath(name));
}

} // namespace

RecoveryKeeper::RecoveryKeeper(TAppForm& form, const QString& folder)
    : QObject(&form), m_form(form), m_folder(folder)
{
    m_entryPath = journalEntryPath(folder, ownJournalId());
    const QString problem = makePrivateFolder(folder);
    if (problem.isEmpty())
        m_ownLock = JournalLock::tryTake(journalLockPath(m_entryPath));
    if (!m_ownLock.held()) {
        reportFailure(problem.isEmpty() ? QStringLiteral("the folder \"%1\" cannot be used").arg(folder) : problem);
        return;
    }
    m_writer = std::make_unique<RecoveryWriter>(m_entryPath, [this](const QString& failure) {
        QMetaObject::invokeMethod(this, [this, failure] { reportWrite(failure); }, Qt::QueuedConnection);
    });

    m_pause.setSingleShot(true);
    m_longest.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_longest, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    form.addModifiedHook([this](bool on) { modifiedChanged(on); });
    // The buffer outlives no window, but a test or the benchmark may delete the keeper first.
    form.Memo1().widget()->buffer().addChangeListener(
        [self = QPointer<RecoveryKeeper>(this)](const TextChange& change) {
            if (self)
                self->noteEdit(change);
        });
    // Closing is past the save question: the text was saved, or the user let it go.
    form.addCloseHook([this] {
        m_pause.stop();
        m_longest.stop();
        m_writer->remove();
    });
}

RecoveryKeeper::~RecoveryKeeper()
{
    if (!m_writer)
        return;
    m_writer.reset(); // its removal, if asked for, is done
    if (!QFileInfo::exists(m_entryPath))
        unlinkFile(journalLockPath(m_entryPath));
}

void RecoveryKeeper::modifiedChanged(bool on)
{
    if (on) {
        m_pause.start(kPauseMs);
        if (!m_longest.isActive())
            m_longest.start(kLongestMs);
        return;
    }
    m_pause.stop();
    m_longest.stop();
    m_writer->remove();
    m_edits.reset(); // the next write starts a new copy
}

void RecoveryKeeper::noteEdit(const TextChange& change)
{
    if (!m_edits)
        return;
    const TextBuffer& buffer = m_form.Memo1().widget()->buffer();
    const qsizetype sizeBefore = buffer.size() - change.inserted + change.removed;
    m_editUnits += change.inserted;
    // A whole-document replacement (a command's result, opening, undoing either) is copied
    // whole; so is more inserted text than an eighth of the document.
    if ((change.position == 0 && change.removed > 0 && change.removed == sizeBefore)
        || m_editUnits > std::max<qsizetype>(buffer.size() / 8, 32 * 1024)) {
        m_edits.reset();
        return;
    }
    m_edits->push_back({change.position, change.removed, buffer.text(change.position, change.inserted)});
}

void RecoveryKeeper::writeNow()
{
    m_pause.stop();
    m_longest.stop();
    if (!m_writer || !m_form.modified())
        return;
    JournalHeader header;
    header.fileName = m_form.currentFileName();
    header.encoding = encodingName(documentEncoding(m_form));
    header.caret = m_form.Memo1().widget()->selection().position;
    header.time = QDateTime::currentDateTimeUtc();
    if (m_edits)
        m_writer->write(m_form.Memo1().snapshot(), header, std::move(*m_edits));
    else
        m_writer->write(m_form.Memo1().snapshot(), header);
    m_edits.emplace();
    m_editUnits = 0;
}

void RecoveryKeeper::reportWrite(const QString& failure)
{
    if (failure.isEmpty()) {
        m_failureShown = false; // a later failure is news again
        return;
    }
    reportFailure(failure);
}

void RecoveryKeeper::reportFailure(const QString& failure)
{
    if (m_failureShown)
        return;
    m_failureShown = true;
    m_form.setPanelText(0, failureText(failure));
}

QString RecoveryKeeper::offerText(const JournalHeader& header, const QLocale& locale)
{
    const QString name = header.fileName.isEmpty() ? untitledFileName() : header.fileName;
    return QStringLiteral("Unsaved changes to %1 from %2 were found. Recover them?")
        .arg(name, locale.toString(header.time.toLocalTime(), QLocale::ShortFormat));
}

void RecoveryKeeper::offerLeftEntries()
{
    if (!m_writer)
        return;
    for (const QString& path : journalEntries(m_folder)) {
        if (path == m_entryPath)
            continue;
        JournalLock lock = JournalLock::tryTake(journalLockPath(path));
        if (!lock.held())
            continue; // its editor is running (or another one is offering it just now)
        if (!QFileInfo::exists(path))
            continue; // another editor dealt with it meanwhile
        removeLeftTemporaries(path);
        if (QFileInfo(path).size() == 0) {
            // Made, but the editor stopped before its first copy was written.
            unlinkFile(path);
            unlinkFile(journalLogPath(path));
            unlinkFile(journalLockPath(path));
            continue;
        }
        m_form.runGuarded([&] { offerEntry(path, std::move(lock)); });
    }
    // Lock files of editors that stopped with nothing to recover.
    const QStringList locks = QDir(m_folder).entryList({QStringLiteral("*.lock")}, QDir::Files);
    for (const QString& name : locks) {
        const QString lockPath = QDir(m_folder).filePath(name);
        QString entry = lockPath;
        entry.chop(4);
        entry += QStringLiteral("qlr");
        if (QFileInfo::exists(entry) || entry == m_entryPath)
            continue;
        if (JournalLock::tryTake(lockPath).held())
            unlinkFile(lockPath);
    }
}

void RecoveryKeeper::offerEntry(const QString& path, JournalLock lock)
{
    // Read, checked and indexed on the worker when large, as a file being opened is.
    struct Loaded {
        JournalRead read;
        TextSnapshot text;
    };
    const auto load = [&path] {
        Loaded l{readJournal(path), {}};
        l.text = TextSnapshot(l.read.content.text);
        return l;
    };
    const Loaded loaded = QFileInfo(path).size() < CommandRunner::kWorkerFileBytes
        ? load()
        : m_form.runner().compute<Loaded>([&](const Progress&) { return load(); });
    const JournalRead& read = loaded.read;
    if (!read.ok) {
        const QString aside = path + QStringLiteral(".damaged");
        ::rename(nativeFileName(path).constData(), nativeFileName(aside).constData());
        const QString log = journalLogPath(path);
        ::rename(nativeFileName(log).constData(), nativeFileName(log + QStringLiteral(".damaged")).constData());
        unlinkFile(journalLockPath(path));
        m_form.prompts().errorBox(QStringLiteral("The recovery copy \"%1\" is damaged and was put aside as \"%2\". %3.")
                                      .arg(path, aside, read.reason));
        return;
    }
    const Prompts::Answer answer = m_form.prompts().question(
        savePromptCaption(), offerText(read.content.header, m_form.locale()), QStringLiteral("Later"));
    switch (answer) {
    case Prompts::Answer::Cancel:
        return; // later: the entry stays for the next start
    case Prompts::Answer::No:
        unlinkFile(path);
        unlinkFile(journalLogPath(path));
        unlinkFile(journalLockPath(path));
        return;
    case Prompts::Answer::Yes:
        break;
    }
    if (!offerToSaveWindowDocument(m_form))
        return; // the document in the window stays; so does the entry
    recover(read.content.header, loaded.text);
    // The entry becomes this editor's own, at once: no moment passes without a copy.
    m_writer->adopt(path, std::move(lock));
}

void RecoveryKeeper::recover(const JournalHeader& h, const TextSnapshot& text)
{
    EditorAdapter& memo = m_form.Memo1();
    memo.loadText(text);
    m_form.setCurrentFileName(h.fileName);
    m_form.setCaption(documentCaption(h.fileName));
    if (const auto encoding = encodingNamed(h.encoding))
        setDocumentEncoding(m_form, *encoding);
    memo.setSelection(std::clamp<qint64>(h.caret, 0, memo.length()), 0);
    m_form.setModified(true);
    m_form.ImlecNerede();
    // The adopted entry holds this very text: no copy is due.
    m_pause.stop();
    m_longest.stop();
}

} // namespace ql
