// quillory: the editor.
#include "platform/FileAccess.h"
#include "platform/HugePages.h"
#include "ui/window/AppForm.h"
#include "ui/window/AppIcon.h"
#include "ui/window/DialogPrompts.h"
#include "ui/window/RecoveryKeeper.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("quillory " QUILLORY_VERSION "\n", stdout);
        return 0;
    }
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    ql::setApplicationTitle(QStringLiteral("Quillory"));
    // Every window, the task bar and the about window show the same icon; the desktop entry's
    // name lets the desktop match the windows to it.
    QApplication::setWindowIcon(ql::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velbrook.Quillory"));
    ql::AppFormOptions options;
    options.arguments = ql::commandLineArguments(argc, argv);
    ql::TAppForm form(options);
    auto* recovery = new ql::RecoveryKeeper(form, ql::recoveryFolder());
    form.show();
    // Once the window shows (and the file named on the command line is open).
    QTimer::singleShot(0, recovery, &ql::RecoveryKeeper::offerLeftEntries);
    return app.exec();
}
