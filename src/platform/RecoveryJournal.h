#pragma once
// The recovery journal: a copy of a modified document's text kept on disk while the editor
// runs, so a crash or a killed session loses at most the last few seconds of typing.
//
// One entry per running editor in a private folder: "<id>.qlr" holds the copy and
// "<id>.lock" is held with flock for as long as the editor that owns the entry runs. The
// id is the process id and the time it started, so a reused process id makes another name;
// the lock is what tells a running owner from a dead one.
//
// An entry is a small header, the text in blocks, every unit exactly as the buffer holds it
// (lone surrogates and every kind of break included), and a checksum:
//   magic "QLRECOV\n", u32 version (2), u32 header bytes, i64 time (ms since the epoch, UTC),
//   i64 caret, i64 text units, u32 name units + the file name (UTF-16), u32 encoding bytes +
//   the encoding's name (ASCII); then blocks of u8 form, u32 units, u32 bytes and the bytes;
//   then u64 the checksum of everything before it.
// A block holds up to 64 Ki units in generalised UTF-8 (form 1, core/Wtf8.h: one byte a unit
// for ASCII, a lone surrogate in three), or as UTF-16 little-endian units (form 0) where those
// take fewer bytes. Blocks of other lengths than their units and the header say, or a
// checksum that differs, make the entry damaged. It is written in one pass over the text.
// Version 1 entries, still read, held the units as UTF-16 right after the header, whose
// fixed part ended with the checksum (of the header, with that field zero, then the text).
//
// Beside the copy, "<id>.qll" may hold the edits made since it (a whole copy of a large
// document costs a second or more of disk writing; an edit costs a few dozen bytes):
//   magic "QLRLOG1\n", u64 the checksum of the copy it follows, then records of
//   u32 payload bytes, u64 payload checksum, payload: i64 time, i64 caret, i64 position,
//   i64 units removed, then the units inserted.
// A log naming another copy is stale (the new copy was written, the old log not yet gone) and
// is ignored. A record cut short or with a wrong checksum ends the log: what was appended last
// was torn by a crash, and everything before it is recovered.
#include "core/TextBuffer.h"
#include "platform/FileAccess.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>

namespace ql {

// $XDG_STATE_HOME/quillory/recovery, ~/.local/state/quillory/recovery by default.
QString recoveryFolder();
// Makes folder (and its parents) and gives it mode 0700. The reason it cannot be made, or
// empty.
QString makePrivateFolder(const QString& folder);

struct JournalHeader {
    QString fileName; // the document's file; empty for a document never saved
    QString encoding; // the encoding ticked in the menu, by name ("ANSI", "UTF-8")
    qint64 caret = 0; // the caret's position in the text
    QDateTime time;   // when the copy was taken
};

// One edit: the units [position, position + removed) became inserted.
struct JournalEdit {
    qint64 position = 0;
    qint64 removed = 0;
    QString inserted;
};

struct JournalContent {
    JournalHeader header;
    QString text;
};

// The entry's bytes for header and text, as writeJournal writes them (small texts; tests).
QByteArray journalBytes(const JournalHeader& header, const TextSnapshot& text);

// Writes the entry at path through the safe writer: a failed write leaves the entry that was
// there. A new entry gets mode 0600. stop (may be null) is looked at between pieces; a stop
// fails the write. bytesOut (may be null) gets the bytes written, checksumOut (may be null)
// the copy's checksum, which its log names.
[[nodiscard]] WriteOutcome writeJournal(const QString& path, const JournalHeader& header,
                                        const TextSnapshot& text,
                                        const std::atomic<bool>* stop = nullptr,
                                        qint64* bytesOut = nullptr, quint64* checksumOut = nullptr);

// The start of a log following the copy whose checksum is copySum.
QByteArray journalLogStart(quint64 copySum);
// One record of the log: the edit, and the caret and time after it.
QByteArray journalLogRecord(const JournalHeader& header, const JournalEdit& edit);
// Writes bytes into the log at offset at (what lies past it is cut off) and waits until they
// are on the disk. A new log gets mode 0600.
[[nodiscard]] WriteOutcome writeJournalLog(const QString& logPath, qint64 at, QByteArrayView bytes);

struct JournalRead {
    bool ok = false;
    QString reason; // why the entry was refused
    JournalContent content;
};
// Reads and checks an entry, then applies the whole records of its log in order; a damaged
// one (short, too long, bad checksum, not an entry, a logged edit that does not fit the text)
// is refused with the reason. Never throws.
JournalRead readJournal(const QString& path);

// The entry and lock file names of an editor.
QString journalEntryPath(const QString& folder, const QString& id);
QString journalLockPath(const QString& entryPath);
QString journalLogPath(const QString& entryPath);
// The id of this process: its process id and start time.
QString ownJournalId();
// The entries in folder (their .qlr paths), oldest first.
QStringList journalEntries(const QString& folder);

// An flock held on a lock file; released when destroyed.
class JournalLock {
public:
    JournalLock() = default;
    JournalLock(JournalLock&& other) noexcept;
    JournalLock& operator=(JournalLock&& other) noexcept;
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;
    ~JournalLock();
    // Takes the lock of path (made when missing) without waiting; not held when another
    // process holds it or the file cannot be made.
    static JournalLock tryTake(const QString& path);
    bool held() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};

} // namespace ql
