#include "platform/RecoveryWriter.h"

#include <algorithm>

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
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_jobs.empty() && m_jobs.back().kind == Job::Write)
            m_jobs.pop_back();
        m_jobs.push_back({Job::Write, text, header, {}, {}});
    }
    m_wake.notify_all();
}

void RecoveryWriter::remove()
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        dropWrites();
        m_jobs.push_back({Job::Remove, {}, {}, {}, {}});
        m_stopWrite = true; // a copy being written is not wanted any more
    }
    m_wake.notify_all();
}

void RecoveryWriter::adopt(const QString& otherEntry, JournalLock lock)
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_jobs.push_back({Job::Adopt, {}, {}, otherEntry, std::make_shared<JournalLock>(std::move(lock))});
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
        qint64 bytes = 0;
        const WriteOutcome outcome = writeJournal(m_entryPath, job.header, job.text, &m_stopWrite, &bytes);
        const auto end = std::chrono::steady_clock::now();
        m_bytes += bytes;
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_notBefore = end + 3 * (end - start);
        }
        job.text = TextSnapshot(); // the old text's chunks are freed here, not on the window's thread
        if (m_stopWrite)
            return; // stopped on purpose: nothing to report
        ++m_writes;
        if (m_report)
            m_report(outcome.ok ? QString() : outcome.reason);
        return;
    }
    case Job::Remove:
        ::unlink(nativeFileName(m_entryPath).constData());
        return;
    case Job::Adopt:
        ::rename(nativeFileName(job.other).constData(), nativeFileName(m_entryPath).constData());
        ::unlink(nativeFileName(journalLockPath(job.other)).constData());
        job.lock.reset();
        return;
    }
}

} // namespace ql
