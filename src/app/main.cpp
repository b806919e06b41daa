// quillory: the editor.
#include "platform/FileAccess.h"
#include "platform/HugePages.h"
#include "ui/window/AppForm.h"
#include "ui/window/AppIcon.h"
#include "ui/window/DialogPrompts.h"

#include <QApplication>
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
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));
    ql::AppFormOptions options;
    options.arguments = ql::commandLineArguments(argc, argv);
    ql::TAppForm form(options);
    form.show();
    return app.exec();
}
