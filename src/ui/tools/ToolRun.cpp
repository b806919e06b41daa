#include "ui/tools/ToolRun.h"

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace ql {

namespace {

// While one lives, closing the window stops the run instead of closing at once; the window
// closes when the run is over.
class CloseHeld : public QObject {
public:
    CloseHeld(CommandRunner& runner, QWidget* window) : m_runner(runner), m_window(window)
    {
        if (window)
            window->installEventFilter(this);
    }
    ~CloseHeld() override
    {
        if (!m_window)
            return;
        m_window->removeEventFilter(this);
        if (m_closeAsked)
            QTimer::singleShot(0, m_window, &QWidget::close);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::Close)
            return false;
        m_closeAsked = true;
        m_runner.cancel();
        event->ignore();
        return true;
    }

private:
    CommandRunner& m_runner;
    QPointer<QWidget> m_window;
    bool m_closeAsked = false;
};

} // namespace

ToolRun::ToolRun(CommandRunner& runner, QWidget* window) : m_runner(&runner), m_window(window) {}

bool ToolRun::busy() const { return !m_runner || m_runner->busy(); }

ToolRun::Outcome ToolRun::runCommand(const CommandRunner::Command& command, Replacement kind)
{
    if (busy())
        return Outcome::Busy;
    const CloseHeld held(*m_runner, m_window);
    arm();
    return m_runner->runCommand(command, kind);
}

bool ToolRun::run(const std::function<void()>& steps)
{
    if (busy())
        return false;
    bool ranToEnd = false;
    CommandRunner& runner = *m_runner;
    runner.guarded([&] {
        const CloseHeld held(runner, m_window);
        steps();
        ranToEnd = true;
    });
    return ranToEnd;
}

void ToolRun::arm()
{
    // The runner forgets the stop button when a run ends: it is given again for each.
    if (m_stopButton)
        m_runner->setStopButton(m_stopButton);
}

CommandRunner::ProgressText ToolRun::captionProgress(QWidget* captionWindow,
                                                     const std::function<QString(qint64, qint64)>& text)
{
    // The window may go away meanwhile; then there is no caption to show or restore.
    const QPointer<QWidget> window(captionWindow);
    CommandRunner::ProgressText caption;
    caption.text = text;
    caption.show = [window](const QString& shown) {
        if (window)
            window->setWindowTitle(shown);
    };
    caption.restore = [window, saved = window ? window->windowTitle() : QString()] {
        if (window)
            window->setWindowTitle(saved);
    };
    return caption;
}

} // namespace ql
