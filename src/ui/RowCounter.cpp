/*
 * Counts the display rows of ranges of lines on a thread pool, off the window's thread. start
 * splits the spans into batches of kBatchLines lines held by one Job. Each pool task takes the
 * next batch index atomically and counts rows with countPieceRows on the job's own text snapshot.
 * It then posts the batch to the owner's thread, where only batches of the current job reach the
 * receiver, and finished is emitted after the last one. Calling start again or cancel marks the
 * old job cancelled, and any of its batches still queued are dropped.
 */
#include "ui/RowCounter.h"

#include <QThread>

#include <algorithm>

namespace ql {

// Shared by the owner and every task through shared_ptr. Only next and cancelled change while
// tasks run.
struct RowCounter::Job {
    TextSnapshot text;
    LayoutStyle style;
    std::vector<RowCounter::Span> batches;
    quint64 tag = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};
};

namespace {
constexpr qsizetype kBatchLines = 512;
}

// The pool has at least one thread, even on a single core.
RowCounter::RowCounter(Receiver receiver, QObject* parent)
    : QObject(parent), m_receiver(std::move(receiver))
{
    // Leave a core to the window's thread when there are only a few.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

RowCounter::~RowCounter()
{
    cancel();
    m_pool.waitForDone();
}

// Workers see the flag between lines and stop. Clearing m_job makes the owner-side check drop
// batches of this job that are already queued.
void RowCounter::cancel()
{
    if (m_job)
        m_job->cancelled = true;
    m_job.reset();
    m_running = 0;
}

void RowCounter::start(const TextSnapshot& text, const LayoutStyle& style,
                       const std::vector<Span>& spans, quint64 tag)
{
    cancel();
    auto job = std::make_shared<Job>();
    for (const Span& s : spans)
        for (qsizetype a = s.first; a < s.end; a += kBatchLines)
            job->batches.push_back({a, std::min(a + kBatchLines, s.end)});
    if (job->batches.empty()) {
        // With nothing to count, finished is emitted at once, before start returns.
        emit finished();
        return;
    }
    job->text = text;
    job->style = style;
    job->tag = tag;
    m_job = job;
    // The number of batches still to be delivered. It reaches zero only when every batch of this
    // job has passed through the receiver.
    m_running = int(job->batches.size());
    // One task per pool thread, each of which loops over batches until none are left.
    for (int i = 0; i < m_pool.maxThreadCount(); ++i)
        m_pool.start([this, job] { work(job); });
}

void RowCounter::work(const std::shared_ptr<Job>& job)
{
    for (;;) {
        if (job->cancelled)
            return;
        // fetch_add hands each batch index to exactly one task.
        const std::size_t index = job->next.fetch_add(1);
        if (index >= job->batches.size())
            return;
        const qsizetype first = job->batches[index].first;
        const qsizetype end = job->batches[index].end;
        Batch batch;
        batch.tag = job->tag;
        batch.firstLine = first;
        batch.rows.reserve(std::size_t(end - first));
        for (qsizetype line = first; line < end && !job->cancelled; ++line)
            batch.rows.push_back(countPieceRows(job->text, line, job->style));
        if (job->cancelled)
            return;
        // The receiver runs on the owner's thread; a batch of a job cancelled meanwhile is
        // dropped there.
        QMetaObject::invokeMethod(
            this,
            [this, job, b = std::move(batch)]() mutable {
                // Batches of a job that was cancelled or replaced no longer match m_job, so they
                // never reach the receiver or the count.
                if (job != m_job)
                    return;
                m_receiver(std::move(b));
                if (--m_running == 0) {
                    m_job.reset();
                    emit finished();
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace ql
