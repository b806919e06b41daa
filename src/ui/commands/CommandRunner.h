#pragma once
// Runs the work of a command on a worker thread while the window keeps repainting, and
// brings its result back to the window's thread.
//
// How a handler waits: in a local event loop, inside the handler. The handler's code stays
// one straight line (dialog checks, the run, the result, a question after it), and a dialog
// that ran it can close itself afterwards as before. Re-entrancy is what such a loop risks,
// so while a run is going every window that was open when it started takes no input (keys,
// clicks, shortcuts, drops) except the status bar's "Cancel" button and Esc, the menus and
// the editor. The editor is read-only (it scrolls, selects and copies), the menu items that
// would change the document are greyed, their handlers do not run, and a second run is refused.
// Closing the main window asks whether to stop the run; closing a tool window stops its own
// run and closes after it (ToolRun). Windows opened during the run (a question box) work
// normally.
//
// Work never sees the window: it gets the document from a snapshot taken in O(1) (made
// into one string on the worker) and a Progress, which it checks; Cancel asks the Progress to stop and
// the work unwinds with Cancelled, leaving document, selection and undo history untouched.
#include "core/CommandResult.h"
#include "core/Progress.h"
#include "ui/commands/RunnerHost.h"

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace ql {

class CommandRunner : public QObject {
    Q_OBJECT
public:
    // Serves host's document; owned by parent (the host's window).
    CommandRunner(RunnerHost& host, QObject* parent);
    ~CommandRunner() override;

    enum class Outcome {
        Applied,   // the new text was written (and the message shown)
        Unchanged, // the command left the document alone; its message, if any, was shown
        Refused,   // the command refused; its message was shown
        Failed,    // an error; the error box was shown
        Cancelled, // stopped by Cancel, Esc or closing: nothing changed
        Busy,      // another run was going: nothing was done
    };
    // How the new text is written: every break made CR LF, unit for unit, or (SoleLine) a
    // result of one line and its CR LF with the caret left after that line.
    enum class Replacement { Normalising, Plain, SoleLine };

    using Command = std::function<CommandResult(const QString& document, const Progress& progress)>;
    using Apply = std::function<void(const CommandResult& result)>;

    // A text command's whole flow: copies the document, runs command on the worker, writes
    // the new text (one undo step) and shows the message; errors go to the error box.
    Outcome runCommand(const Command& command, Replacement kind = Replacement::Normalising);
    // The same with the window's own way of writing the new text (apply runs only when the
    // result has one).
    Outcome runCommand(const Command& command, const Apply& apply);

    // For flows with their own steps around the work: runs work on the worker and waits for
    // it. Rethrows what work threw (Cancelled when stopped; Cancelled too, at once, when
    // another run is going), so the caller's error guard sees it as if run here.
    void runWork(const std::function<void(const Progress&)>& work);
    template <class T>
    T compute(const std::function<T(const Progress&)>& work)
    {
        std::optional<T> value;
        runWork([&](const Progress& p) { value.emplace(work(p)); });
        return std::move(*value);
    }

    // runWork and compute with the progress also shown as text (a caption's "37%"): work
    // reports through the Progress it is given; each new text(done, total) is handed to show
    // on the window's thread, queued in order ahead of the run's end, so every one is shown
    // before restore runs (however the run ends). An empty text shows nothing.
    struct ProgressText {
        std::function<QString(qint64 done, qint64 total)> text;
        std::function<void(const QString& text)> show;
        std::function<void()> restore;
    };
    void runWorkShowing(const ProgressText& shown, const std::function<void(const Progress&)>& work);
    template <class T>
    T computeShowing(const ProgressText& shown, const std::function<T(const Progress&)>& work)
    {
        std::optional<T> value;
        runWorkShowing(shown, [&](const Progress& p) { value.emplace(work(p)); });
        return std::move(*value);
    }

    // From the work: runs fn on the window's thread and waits for it (a message or question
    // the work has for the user). Exceptions of fn stay on the window's thread's guard.
    void onWindowThread(const std::function<void()>& fn);

    // The run got to the end and its result (if any) is in the document: a dialog may close.
    static bool ranToEnd(Outcome o) { return o == Outcome::Applied || o == Outcome::Unchanged; }

    bool busy() const { return m_progress != nullptr; }
    // The host's error guard, for steps around a run that may throw.
    void guarded(const std::function<void()>& fn) { m_host.runGuarded(fn); }
    // Asks the run going (if any) to stop. Any thread.
    void cancel();

    // Recording a recipe: the step (a quillory-text command line's words) that the next
    // runCommand is, set by the handler or dialog just before it runs. Each runCommand that
    // writes a new text hands its step (empty when none was set) to the observer; the step is
    // forgotten when that run ends.
    void setNextStep(QStringList words) { m_nextStep = std::move(words); }
    void setStepObserver(std::function<void(const QStringList& step)> observer) { m_stepObserver = std::move(observer); }

    // Called on the worker thread at each progress report (a download's bytes too), after the
    // runner's own handling; lets a test stop a run at a point it chooses.
    void setReportObserver(Progress::Report observer) { m_observer = std::move(observer); }
    // Files from this size on are read and written on the worker.
    static constexpr qint64 kWorkerFileBytes = qint64(4) << 20;
    // How long a run goes before the busy cursor and the progress bar show.
    static constexpr int kShowAfterMs = 150;

    // A button of the window that starts the next run which stops that run (the window's own
    // "Abort"); it takes clicks while the rest of the window is frozen. Cleared when the run ends.
    void setStopButton(QAbstractButton* button) { m_stopButton = button; }

    // The status bar's progress bar and its "Cancel" button (hidden while idle).
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Beside the bar: says that a command is running and Esc stops it. Shown from the first
    // input the run refuses (a typed key, a shortcut, a click in a frozen window) to its end.
    QLabel* runNote() const { return m_note; }
    // The status bar, hidden by View > Status Bar, is shown for the progress of the run going;
    // when the run ends it follows the menu's tick again.
    bool statusBarLent() const { return m_statusBarLent; }

    // The host asks this when it is to close during a run: true when the user chose to
    // stop the run; the window then closes once the run has ended.
    bool offerToStopForClose();

signals:
    // A run started (the menus are greyed, the editor read-only) or ended (all as before).
    void runningChanged(bool running);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Running;
    class WorkerThread;
    void showBusy();
    void refreshProgress();
    bool inFrozenWindow(QObject* watched) const;
    bool readableDuringRun(QObject* watched, QEvent::Type type) const;

    RunnerHost& m_host;
    std::unique_ptr<WorkerThread> m_worker; // made by the first run
    QWidget* m_box;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QLabel* m_note;
    QPointer<QAbstractButton> m_stopButton;
    QTimer* m_showTimer;
    QTimer* m_pollTimer;
    std::atomic<Progress*> m_progressForCancel{nullptr};
    Progress* m_progress = nullptr;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    Progress::Report m_observer;
    QStringList m_nextStep;
    std::function<void(const QStringList& step)> m_stepObserver;
    QSet<QWidget*> m_frozen;
    bool m_cursorSet = false;
    bool m_statusBarLent = false;
    bool m_closeAfterRun = false;
};

} // namespace ql
