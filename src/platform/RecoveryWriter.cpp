#include "platform/RecoveryWriter.h"

#include <algorithm>
#include <iterator>

#include <unistd.h>

namespace ql {

RecoveryWriter::RecoveryWriter(QString entryPath, Report report)
    : m_entryPath(std::move(entryPath)), m_report(std::move(report))
{
    m_thread = std::thread([this] { run(); });
}

RecoveryWriter::~RecoveryWriter()
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_quit = true;
        m_stopWrite = true;
        // Only the newest text matters, and no newer one comes: what is left is the removals.
        dropWrites();
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecoveryWriter::dropWrites()
{
    m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(), [](const Job& j) { return j.kind == Job::Write; }),
                 m_jobs.end());
}

void RecoveryWriter::write(const TextSnapshot& text, const JournalHeader& header)
{
    queueWrite({Job::Write, text, header, {}, {}, std::nullopt});
}

void RecoveryWriter::write(const TextSnapshot& text, const JournalHeader& header, std::vector<JournalEdit> edits)
{
    queueWrite({Job::Write, text, header, {}, {}, std::move(edits)});
}

void RecoveryWriter::queueWrite(Job job)
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_jobs.empty() && m_jobs.back().kind == Job::Write) {
            // The waiting write's edits lead to this one's.
            std::optional<std::vector<JournalEdit>>& before = m_jobs.back().edits;
            if (before && job.edits) {
                before->insert(before->end(), std::make_move_iterator(job.edits->begin()),
                               std::make_move_iterator(job.edits->end()));
                job.edits = std::move(before);
            } else {
                job.edits.reset();
            }
            m_jobs.pop_back();
        }
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void RecoveryWriter::remove()
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        dropWrites();
        m_jobs.push_back({Job::Remove, {}, {}, {}, {}, std::nullopt});
        m_stopWrite = true; // a copy being written is not wanted any more
    }
    m_wake.notify_all();
}

void RecoveryWriter::adopt(const QString& otherEntry, JournalLock lock)
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_jobs.push_back({Job::Adopt, {}, {}, otherEntry, std::make_shared<JournalLock>(std::move(lock)), std::nullopt});
    }
    m_wake.notify_all();
}

void RecoveryWriter::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void RecoveryWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_jobs.empty()) // quitting with nothing left
            break;
        if (m_jobs.front().kind == Job::Write && !m_quit) {
            // Paced: wait out the rest of the pause after the last write, unless something
            // other than a newer write arrives meanwhile.
            const bool other = m_wake.wait_until(lock, m_notBefore, [this] {
                return m_quit || m_jobs.empty() || m_jobs.front().kind != Job::Write;
            });
            if (other)
                continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (job.kind == Job::Write)
            m_stopWrite = false;
        m_busy = true;
        lock.unlock();
        perform(job);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
    m_idle.notify_all();
}

void RecoveryWriter::perform(Job& job)
{
    switch (job.kind) {
    case Job::Write: {
        const auto start = std::chrono::steady_clock::now();
        QString failure;
        if (!appendEdits(job, failure))
            writeCopy(job, failure);
        const auto end = std::chrono::steady_clock::now();
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_notBefore = end + 3 * (end - start);
        }
        job.text = TextSnapshot(); // the old text's chunks are freed here, not on the window's thread
        if (m_stopWrite)
            return; // stopped on purpose: nothing to report
        ++m_writes;
        if (m_report)
            m_report(failure);
        return;
    }
    case Job::Remove:
        m_disk.valid = false;
        ::unlink(nativeFileName(m_entryPath).constData());
        ::unlink(nativeFileName(journalLogPath(m_entryPath)).constData());
        return;
    case Job::Adopt: {
        // The adopted copy's checksum is not known here: the next write copies the whole text.
        m_disk.valid = false;
        const QString otherLog = journalLogPath(job.other);
        ::unlink(nativeFileName(journalLogPath(m_entryPath)).constData());
        ::rename(nativeFileName(job.other).constData(), nativeFileName(m_entryPath).constData());
        ::rename(nativeFileName(otherLog).constData(), nativeFileName(journalLogPath(m_entryPath)).constData());
        ::unlink(nativeFileName(journalLockPath(job.other)).constData());
        job.lock.reset();
        return;
    }
    }
}

bool RecoveryWriter::appendEdits(const Job& job, QString& failure)
{
    if (!job.edits || !m_disk.valid || job.header.fileName != m_disk.fileName
        || job.header.encoding != m_disk.encoding)
        return false;
    if (job.edits->empty())
        return true; // the text on disk is this one
    QByteArray records = m_disk.logBytes == 0 ? journalLogStart(m_disk.copySum) : QByteArray();
    for (const JournalEdit& edit : *job.edits)
        records += journalLogRecord(job.header, edit);
    if (m_disk.logBytes + records.size() > std::max(m_disk.copyBytes / 4, kLogFloorBytes))
        return false; // replaying it would cost more than copying the text again
    const WriteOutcome outcome = writeJournalLog(journalLogPath(m_entryPath), m_disk.logBytes, records);
    m_bytes += outcome.ok ? records.size() : 0;
    if (!outcome.ok) {
        failure = outcome.reason;
        return false; // the whole copy may still go through; it makes the log unneeded
    }
    m_disk.logBytes += records.size();
    return true;
}

void RecoveryWriter::writeCopy(Job& job, QString& failure)
{
    m_disk.valid = false;
    qint64 bytes = 0;
    quint64 sum = 0;
    const WriteOutcome outcome = writeJournal(m_entryPath, job.header, job.text, &m_stopWrite, &bytes, &sum);
    m_bytes += bytes;
    m_copyBytes += bytes;
    if (!outcome.ok) {
        failure = outcome.reason;
        return; // the old copy and its log stay as they were
    }
    failure.clear();
    ++m_copies;
    // The log belongs to the copy before: it names that one's checksum, so a crash before this
    // removal leaves a log that is ignored.
    ::unlink(nativeFileName(journalLogPath(m_entryPath)).constData());
    m_disk = {true, sum, bytes, 0, job.header.fileName, job.header.encoding};
}

} // namespace ql
