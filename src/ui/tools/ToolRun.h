#pragma once
// How a tool window or dialog runs work on the main window's command runner. Each such window
// holds one, made with it. Every run through it:
//  - does nothing while another run goes (this window's or any other's);
//  - holds the window's closing: closing it stops the run, and the window closes once the run
//    is over, so it is never deleted under the code that waits for the run;
//  - lets the window's stop button, when it has one, take clicks while the rest is frozen;
//  - shows its errors in the main window's error box.
#include "ui/commands/CommandRunner.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace ql {

class ToolRun {
public:
    using Outcome = CommandRunner::Outcome;
    using Replacement = CommandRunner::Replacement;

    ToolRun(CommandRunner& runner, QWidget* window);

    // A button of the window that stops its runs (the window's own "Abort").
    void setStopButton(QAbstractButton* button) { m_stopButton = button; }
    // True while a run goes (or the main window is gone): a run asked for now does nothing.
    bool busy() const;

    // A command on the main window's document, written as one undo step (CommandRunner::runCommand).
    Outcome runCommand(const CommandRunner::Command& command, Replacement kind = Replacement::Normalising);

    // The window's own steps around work on the worker, whose result goes into the window:
    // steps run inside the error guard with the window's closing held, and call runWork,
    // compute or computeInCaption for the work. False when they did not run to their end
    // (busy, stopped, an error).
    bool run(const std::function<void()>& steps);
    void runWork(const std::function<void(const Progress&)>& work)
    {
        arm();
        m_runner->runWork(work);
    }
    template <class T>
    T compute(const std::function<T(const Progress&)>& work)
    {
        arm();
        return m_runner->compute<T>(work);
    }
    // compute with its progress also in the caption of captionWindow: work reports through
    // its Progress, text(done, total) is shown (an empty text shows nothing) and the caption
    // is put back as it was however the run ends.
    template <class T>
    T computeInCaption(QWidget* captionWindow, const std::function<QString(qint64 done, qint64 total)>& text,
                       const std::function<T(const Progress&)>& work)
    {
        arm();
        return m_runner->computeShowing<T>(captionProgress(captionWindow, text), work);
    }
    // From the work: runs fn on the window's thread and waits for it (CommandRunner::onWindowThread).
    void onWindowThread(const std::function<void()>& fn) { m_runner->onWindowThread(fn); }

    // The recipe step the next run stands for (CommandRunner::setNextStep).
    void setNextStep(QStringList words) { m_runner->setNextStep(std::move(words)); }

private:
    void arm();
    static CommandRunner::ProgressText captionProgress(QWidget* captionWindow,
                                                       const std::function<QString(qint64, qint64)>& text);

    QPointer<CommandRunner> m_runner;
    QPointer<QWidget> m_window;
    QPointer<QAbstractButton> m_stopButton;
};

} // namespace ql
