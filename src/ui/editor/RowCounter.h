#pragma once
// Counts the display rows of a range of lines on worker threads, over a
// snapshot of the document, in batches; each batch's counts are handed to the owner on the
// owner's thread, a few milliseconds' worth of batches per turn of its event loop, so that
// the window's thread never falls behind in one long stretch.
// A new count cancels the one before; results of a cancelled count are never delivered.
#include "ui/editor/LineLayouts.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ql {

class RowCounter : public QObject {
    Q_OBJECT
public:
    // Rows of each piece of lines [firstLine, firstLine + rows.size()) of the snapshot the
    // count was started on, tagged with the tag passed to start().
    struct Batch {
        quint64 tag = 0;
        qsizetype firstLine = 0;
        std::vector<LineRows> rows;
    };
    using Receiver = std::function<void(Batch&&)>;

    explicit RowCounter(Receiver receiver, QObject* parent = nullptr);
    ~RowCounter() override;

    struct Span {
        qsizetype first = 0;
        qsizetype end = 0;
    };
    // Counts the lines of each span of the snapshot.
    void start(const TextSnapshot& text, const LayoutStyle& style, const std::vector<Span>& spans,
               quint64 tag);
    void cancel();
    bool isRunning() const { return m_running > 0; }

signals:
    // Every batch of the current count has been delivered.
    void finished();

private:
    struct Job;
    void work(const std::shared_ptr<Job>& job);
    void deliver(const std::shared_ptr<Job>& job);

    Receiver m_receiver;
    QThreadPool m_pool;
    std::shared_ptr<Job> m_job;
    int m_running = 0; // batches of the current job not yet delivered
};

} // namespace ql
