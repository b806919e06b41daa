#include "ui/editor/RowCounter.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <deque>
#include <mutex>

namespace ql {

struct RowCounter::Job {
    TextSnapshot text;
    LayoutStyle style;
    std::vector<RowCounter::Span> batches;
    quint64 tag = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};
    // Batches counted and not yet handed over; posted: a delivery is on its way.
    std::mutex mutex;
    std::deque<Batch> done;
    bool posted = false;
};

namespace {
constexpr qsizetype kBatchLines = 512;
// How long one turn of the owner's event loop may spend taking batches.
constexpr qint64 kDeliveryBudgetMs = 8;
}

RowCounter::RowCounter(Receiver receiver, QObject* parent)
    : QObject(parent), m_receiver(std::move(receiver))
{
    // Leave a core to the window's thread when there are only a few: with both cores
    // counting, the window's longest wait doubled on two cores (bench/text_view.sh).
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

RowCounter::~RowCounter()
{
    cancel();
    m_pool.waitForDone();
}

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
        emit finished();
        return;
    }
    job->text = text;
    job->style = style;
    job->tag = tag;
    m_job = job;
    m_running = int(job->batches.size());
    for (int i = 0; i < m_pool.maxThreadCount(); ++i)
        m_pool.start([this, job] { work(job); });
}

void RowCounter::work(const std::shared_ptr<Job>& job)
{
    for (;;) {
        if (job->cancelled)
            return;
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
            batch.rows.push_back(countLineRows(job->text, line, job->style));
        if (job->cancelled)
            return;
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            job->done.push_back(std::move(batch));
            post = !job->posted;
            job->posted = true;
        }
        // The receiver runs on the owner's thread; a batch of a job cancelled meanwhile is
        // dropped there.
        if (post)
            QMetaObject::invokeMethod(this, [this, job] { deliver(job); }, Qt::QueuedConnection);
    }
}

void RowCounter::deliver(const std::shared_ptr<Job>& job)
{
    QElapsedTimer spent;
    spent.start();
    while (job == m_job) {
        Batch b;
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (job->done.empty()) {
                job->posted = false;
                return;
            }
            b = std::move(job->done.front());
            job->done.pop_front();
        }
        m_receiver(std::move(b));
        if (job != m_job)
            return; // the receiver started another count
        if (--m_running == 0) {
            m_job.reset();
            emit finished();
            return;
        }
        if (spent.elapsed() >= kDeliveryBudgetMs) {
            // The rest on a later turn, after the timers and the input that came meanwhile.
            QMetaObject::invokeMethod(this, [this, job] { deliver(job); }, Qt::QueuedConnection);
            return;
        }
    }
}

} // namespace ql
