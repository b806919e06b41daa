#pragma once
// What the command runner needs of the window it serves: the document a result is written
// into, where messages go, the error guard, the status bar it shows its progress in, and
// being told when a run starts and ends. The main window implements it; a test may give
// any window that has these.
#include <functional>

class QStatusBar;
class QWidget;

namespace ql {

class EditorAdapter;
class Prompts;

class RunnerHost {
public:
    // The document a command reads and its result is written into; read-only during a run.
    virtual EditorAdapter& runEditor() = 0;
    // A command's message and the question on closing during a run.
    virtual Prompts& runPrompts() = 0;
    // The one error guard: a command's error ends fn and shows the error box.
    virtual void runGuarded(const std::function<void()>& fn) = 0;
    // Where the progress bar and Cancel sit. Shown for a long run when hidden.
    virtual QStatusBar* runStatusBar() = 0;
    // Besides the editor and the popup menus, the one widget (and its children) that still
    // takes input during a run: the menu bar.
    virtual QWidget* runMenuBar() = 0;
    // A run started (true) or ended (false); on the end the status bar is no longer lent.
    virtual void runStateChanged(bool running) = 0;
    // The user chose to stop the run to close the window: the run is over, close now.
    virtual void closeAfterRun() = 0;

protected:
    ~RunnerHost() = default;
};

} // namespace ql
