#pragma once
// The thread that keeps one editor's recovery entry (RecoveryJournal.h) up to date. The
// window's thread only hands it snapshots, which cost O(1); the writing, the checksum and
// the removal all happen here, one after another in the order asked.
//
// A write asked for while another waits replaces it (only the newest text matters; their
// edits are joined). A write that took d starts the next one no sooner than 3d after it
// ended, so a large document keeps the disk busy a quarter of the time at most.
//
// A write that comes with the edits made since the write asked before it appends them to the
// entry's log instead of copying the whole text, as long as the log stays under a quarter of
// the copy (and under kLogFloorBytes for a small text, whose copy costs next to nothing):
// replaying it at recovery stays cheap, and typing into a large document writes a few dozen
// bytes a keystroke instead of the whole document every few seconds.
#include "platform/RecoveryJournal.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ql {

class RecoveryWriter {
public:
    // Called on the writer's thread after each write: empty when it succeeded, else why not.
    using Report = std::function<void(const QString& failure)>;
    RecoveryWriter(QString entryPath, Report report);
    // Stops a write going on (the entry stays as it was), does the removals and adoptions
    // asked for, and ends the thread.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    const QString& entryPath() const { return m_entryPath; }

    // A log of at most this many bytes is kept whatever the copy's size.
    static constexpr qint64 kLogFloorBytes = 64 * 1024;

    // Writes a whole copy of text.
    void write(const TextSnapshot& text, const JournalHeader& header);
    // edits are those made since the text of the write asked before this one, in order.
    void write(const TextSnapshot& text, const JournalHeader& header, std::vector<JournalEdit> edits);
    // Deletes the entry; writes asked for before are dropped.
    void remove();
    // Makes another (dead) editor's entry this one's by renaming it, then deletes its lock
    // file and releases lock.
    void adopt(const QString& otherEntry, JournalLock lock);

    // Waits until everything asked for is done (tests and the benchmark).
    void waitIdle();
    // Bytes written to entries and their logs so far.
    qint64 bytesWritten() const { return m_bytes.load(); }
    int writesDone() const { return m_writes.load(); }
    // Of those, the whole copies and their bytes.
    int copiesDone() const { return m_copies.load(); }
    qint64 copyBytesWritten() const { return m_copyBytes.load(); }

private:
    struct Job {
        enum Kind { Write, Remove, Adopt } kind;
        TextSnapshot text;
        JournalHeader header;
        QString other;
        std::shared_ptr<JournalLock> lock;
        std::optional<std::vector<JournalEdit>> edits; // none: not known, a whole copy is due
    };
    // What the entry on disk is a copy of (the writer's thread only).
    struct OnDisk {
        bool valid = false; // the entry (with its log) holds the text of the last write done
        quint64 copySum = 0;
        qint64 copyBytes = 0;
        qint64 logBytes = 0;
        QString fileName;
        QString encoding;
    };
    void queueWrite(Job job);
    // Appends job's edits to the log; false when a whole copy is due instead.
    bool appendEdits(const Job& job, QString& failure);
    void writeCopy(Job& job, QString& failure);
    void run();
    // Drops the writes waiting (m_mutex held).
    void dropWrites();
    void perform(Job& job);

    const QString m_entryPath;
    const Report m_report;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_quit = false;
    std::atomic<bool> m_stopWrite{false};
    std::atomic<qint64> m_bytes{0};
    std::atomic<int> m_writes{0};
    std::atomic<int> m_copies{0};
    std::atomic<qint64> m_copyBytes{0};
    OnDisk m_disk;
    std::chrono::steady_clock::time_point m_notBefore{};
    std::thread m_thread;
};

} // namespace ql
