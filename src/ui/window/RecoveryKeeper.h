#pragma once
// The main window's side of the recovery journal (platform/RecoveryJournal.h): while the
// document is modified its text goes to this editor's entry a few seconds after typing
// pauses, and at least every few seconds while it goes on; the entry goes when the document
// is saved, opened over, emptied or closed. At start, entries that editors no longer running
// left behind are offered back.
//
// The window's thread only takes the buffer's O(1) snapshot, notes each edit (its position,
// lengths and the few units it inserted) and starts timers; reading the caret and the name is
// all else it does. Writing is the RecoveryWriter's thread's, which logs the edits instead of
// copying the whole text where that pays.
#include "platform/RecoveryJournal.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace ql {

class RecoveryWriter;
class TAppForm;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // Keeps form's document in folder (made private when missing); owned by form.
    RecoveryKeeper(TAppForm& form, const QString& folder);
    ~RecoveryKeeper() override;

    // Offers, one after another, the entries of editors that are no longer running:
    // Yes recovers one into the window as a modified document, No deletes it, Later keeps it.
    // A damaged entry is reported and put aside.
    void offerLeftEntries();

    // After typing pauses this long, the text is written.
    static constexpr int kPauseMs = 2000;
    // During long typing, it is written at least this often.
    static constexpr int kLongestMs = 5000;

    // For tests and the benchmark: this editor's entry, its writer (null when the folder
    // cannot be used), and the timers' work done at once.
    QString entryPath() const { return m_entryPath; }
    RecoveryWriter* writer() const { return m_writer.get(); }
    void writeNow();

    // The question asked for an entry, and the name a document without a file is given in it.
    static QString offerText(const JournalHeader& header, const QLocale& locale);

private:
    void modifiedChanged(bool on);
    void reportWrite(const QString& failure);
    void reportFailure(const QString& failure);
    // Offers one entry whose lock is held.
    void offerEntry(const QString& path, JournalLock lock);
    void recover(const JournalHeader& header, const TextSnapshot& text);
    void noteEdit(const TextChange& change);

    TAppForm& m_form;
    QString m_folder;
    QString m_entryPath;
    JournalLock m_ownLock;
    std::unique_ptr<RecoveryWriter> m_writer;
    QTimer m_pause;
    QTimer m_longest;
    bool m_failureShown = false;
    // The edits since the last write asked for; none when they are not worth keeping (a
    // whole-document replacement, or more text than a copy would take): a whole copy is due.
    std::optional<std::vector<JournalEdit>> m_edits;
    qsizetype m_editUnits = 0;
};

} // namespace ql
