#include "ui/commands/CommandRunner.h"

#include "core/DocumentFlow.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <optional>
#include <vector>
#include <thread>

namespace ql {

namespace {

constexpr int kPollMs = 40;

bool isInputEvent(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// An input the user meant to do something with: not a release, and not a modifier alone.
bool isRefusal(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_unknown:
            return false;
        default:
            return true;
        }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

// The thread runs work on, kept from one run to the next: a thread that ends gives its
// allocator's caches back first, tens of milliseconds the window's thread would wait for.
class CommandRunner::WorkerThread {
public:
    WorkerThread() : m_thread([this] { serve(); }) {}
    ~WorkerThread()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Runs job on the thread; the job before it has returned.
    void start(std::function<void()> job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_job = std::move(job);
            m_busy = true;
        }
        m_wake.notify_all();
    }
    // Returns once the job has returned and is gone.
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_busy; });
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || m_job; });
            if (!m_job)
                return;
            std::function<void()> job = std::move(m_job);
            m_job = nullptr;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            m_busy = false;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is ready
};

// The window's state for the length of one run: entered before the worker starts, left
// however the run ends.
class CommandRunner::Running {
public:
    Running(CommandRunner& r, Progress& progress) : m_r(r)
    {
        r.m_progress = &progress;
        r.m_progressForCancel.store(&progress);
        r.m_done.store(0);
        r.m_total.store(0);
        r.m_note->hide();
        r.m_frozen.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            r.m_frozen.insert(w);
        EditorAdapter& edit = r.m_host.runEditor();
        m_wasReadOnly = edit.isReadOnly();
        edit.setReadOnly(true);
        // The menus stay open to what only reads the document or changes the view.
        r.m_host.runStateChanged(true);
        qApp->installEventFilter(&r);
        r.m_showTimer->start();
        r.m_pollTimer->start();
        emit r.runningChanged(true);
    }
    ~Running()
    {
        RunnerHost& host = m_r.m_host;
        m_r.m_showTimer->stop();
        m_r.m_pollTimer->stop();
        qApp->removeEventFilter(&m_r);
        host.runEditor().setReadOnly(m_wasReadOnly);
        m_r.m_box->hide();
        m_r.m_statusBarLent = false;
        if (m_r.m_cursorSet) {
            QApplication::restoreOverrideCursor();
            m_r.m_cursorSet = false;
        }
        m_r.m_frozen.clear();
        m_r.m_stopButton = nullptr;
        m_r.m_progressForCancel.store(nullptr);
        m_r.m_progress = nullptr;
        // The host puts its status bar back as its setting says and the menus as they were.
        host.runStateChanged(false);
        emit m_r.runningChanged(false);
        if (m_r.m_closeAfterRun) {
            m_r.m_closeAfterRun = false;
            QMetaObject::invokeMethod(&m_r, [&host] { host.closeAfterRun(); }, Qt::QueuedConnection);
        }
    }

private:
    CommandRunner& m_r;
    bool m_wasReadOnly = false;
};

CommandRunner::CommandRunner(RunnerHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    QStatusBar* status = host.runStatusBar();
    m_box = new QWidget(status);
    m_box->setObjectName(QStringLiteral("RunProgress"));
    auto* layout = new QHBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QProgressBar(m_box);
    m_bar->setObjectName(QStringLiteral("RunProgressBar"));
    m_bar->setFixedWidth(160);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_box);
    m_cancel->setObjectName(QStringLiteral("RunCancel"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_note = new QLabel(QStringLiteral("Running a command - press Esc to stop"), m_box);
    m_note->setObjectName(QStringLiteral("RunNote"));
    m_note->hide();
    layout->addWidget(m_note);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    status->addPermanentWidget(m_box);
    m_box->hide();
    connect(m_cancel, &QPushButton::clicked, this, &CommandRunner::cancel);

    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(kShowAfterMs);
    connect(m_showTimer, &QTimer::timeout, this, &CommandRunner::showBusy);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &CommandRunner::refreshProgress);
}

CommandRunner::~CommandRunner() = default;

CommandRunner::Outcome CommandRunner::runCommand(const Command& command, Replacement kind)
{
    EditorAdapter& memo = m_host.runEditor();
    const TextSnapshot document = memo.snapshot();
    // The new text is made ready for the editor on the worker too (its breaks, the comparison
    // with the document, the line index): the window's thread only switches to it.
    std::optional<EditorAdapter::Prepared> prepared;
    const Command andPrepare = [&](const QString& text, const Progress& progress) {
        CommandResult result = command(text, progress);
        if (result.text && !result.refused) {
            using Breaks = EditorAdapter::Breaks;
            using Caret = EditorAdapter::CaretAfter;
            prepared = EditorAdapter::prepare(document, *result.text,
                                              kind == Replacement::Normalising ? Breaks::MakeCrLf : Breaks::AsGiven,
                                              kind == Replacement::SoleLine ? Caret::End : Caret::Start,
                                              &progress);
            // Only the prepared text is applied; a string it does not share is freed on the worker.
            result.text = QString();
        }
        return result;
    };
    return runCommand(andPrepare, [&memo, &prepared](const CommandResult&) { memo.apply(*prepared); });
}

CommandRunner::Outcome CommandRunner::runCommand(const Command& command, const Apply& apply)
{
    const QStringList step = std::exchange(m_nextStep, QStringList());
    if (busy())
        return Outcome::Busy;
    Outcome outcome = Outcome::Failed;
    m_host.runGuarded([&] {
        try {
            // O(1) here; the whole text is put together on the worker.
            const TextSnapshot snapshot = m_host.runEditor().snapshot();
            const CommandResult result = compute<CommandResult>(
                [&](const Progress& progress) { return command(snapshot.text(), progress); });
            if (result.refused) {
                outcome = Outcome::Refused;
            } else if (result.text) {
                apply(result);
                outcome = Outcome::Applied;
                if (m_stepObserver)
                    m_stepObserver(step);
            } else {
                outcome = Outcome::Unchanged;
            }
            if (!result.message.isEmpty())
                m_host.runPrompts().showMessage(result.message);
        } catch (const Cancelled&) {
            outcome = Outcome::Cancelled;
        }
    });
    return outcome;
}

void CommandRunner::runWork(const std::function<void(const Progress&)>& work)
{
    if (busy())
        throw Cancelled();
    Progress progress(
        [this](qint64 done, qint64 total) {
            m_total.store(total, std::memory_order_relaxed);
            m_done.store(done, std::memory_order_relaxed);
            if (m_observer)
                m_observer(done, total);
        },
        // A download's bytes fill the bar too; without an announced size it just moves.
        [this](qint64 received, qint64 announced) {
            m_total.store(announced, std::memory_order_relaxed);
            m_done.store(received, std::memory_order_relaxed);
            if (m_observer)
                m_observer(received, announced);
        });
    std::exception_ptr failure;
    if (!m_worker)
        m_worker = std::make_unique<WorkerThread>();
    {
        Running running(*this, progress);
        QEventLoop loop;
        m_worker->start([&] {
            try {
                work(progress);
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        m_worker->wait();
    }
    if (failure)
        std::rethrow_exception(failure);
    // A stop asked for while the work was ending still counts: nothing of the run is used.
    progress.throwIfStopped();
}

void CommandRunner::runWorkShowing(const ProgressText& shown, const std::function<void(const Progress&)>& work)
{
    const auto restore = qScopeGuard([&] { shown.restore(); });
    runWork([&](const Progress& outer) {
        QString last;
        const Progress progress([&](qint64 done, qint64 total) {
            outer.check(done, total);
            QString text = shown.text(done, total);
            if (text.isEmpty() || text == last)
                return;
            last = text;
            QMetaObject::invokeMethod(
                this, [show = shown.show, text = std::move(text)] { show(text); }, Qt::QueuedConnection);
        });
        work(progress);
    });
}

void CommandRunner::onWindowThread(const std::function<void()>& fn)
{
    if (QThread::currentThread() == thread()) {
        m_host.runGuarded(fn);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, &fn] { m_host.runGuarded(fn); }, Qt::BlockingQueuedConnection);
}

void CommandRunner::cancel()
{
    if (Progress* p = m_progressForCancel.load())
        p->requestStop();
}

bool CommandRunner::offerToStopForClose()
{
    if (!busy())
        return false;
    if (!m_host.runPrompts().confirm(savePromptCaption(),
                                  QStringLiteral("A command is still running. Do you want to stop it and exit?")))
        return false;
    m_closeAfterRun = true;
    cancel();
    return true;
}

void CommandRunner::showBusy()
{
    if (!busy())
        return;
    if (!m_cursorSet) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorSet = true;
    }
    refreshProgress();
    // With the status bar switched off a long run would show nothing but a frozen window:
    // the bar is shown for the run alone, the setting and its tick stay as they are.
    QStatusBar* status = m_host.runStatusBar();
    if (status->isHidden()) {
        m_statusBarLent = true;
        status->show();
    }
    m_box->show();
}

void CommandRunner::refreshProgress()
{
    const qint64 total = m_total.load(std::memory_order_relaxed);
    const qint64 done = m_done.load(std::memory_order_relaxed);
    if (total > 0) {
        // The bar counts in thousandths: totals past int's range fit too.
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::min<qint64>(1000, done * 1000 / total)));
    } else {
        m_bar->setRange(0, 0); // no total yet: the bar just moves
    }
}

bool CommandRunner::inFrozenWindow(QObject* watched) const
{
    if (!watched->isWidgetType())
        return false;
    QWidget* w = static_cast<QWidget*>(watched);
    return m_frozen.contains(w->window());
}

bool CommandRunner::readableDuringRun(QObject* watched, QEvent::Type type) const
{
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop || type == QEvent::InputMethod)
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // The menus grey what would change the document; the read-only editor can still be
    // scrolled, selected in and copied from.
    const QWidget* menuBar = m_host.runMenuBar();
    if (qobject_cast<QMenu*>(w->window()) || menuBar->isAncestorOf(w) || w == menuBar)
        return true;
    return m_host.runEditor().contains(w);
}

bool CommandRunner::eventFilter(QObject* watched, QEvent* event)
{
    if (!busy() || !isInputEvent(event->type()) || !inFrozenWindow(watched))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if ((watched == m_cancel || (m_stopButton && watched == m_stopButton)) && event->type() != QEvent::KeyPress)
        return false;
    if (readableDuringRun(watched, event->type()))
        return false;
    // Swallowed here is refused, and the user is told why once. A key the read-only editor
    // did not use (typing, the shortcut of a greyed menu item) comes here through the main window.
    if (isRefusal(event))
        m_note->show();
    return true;
}

} // namespace ql
