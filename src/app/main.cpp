// quillory: the editor.
#include "platform/FileAccess.h"
#include "platform/HugePages.h"
#include "ui/AppForm.h"
#include "ui/DialogPrompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    ql::setApplicationTitle(QStringLiteral("Quillory"));
    ql::AppFormOptions options;
    options.arguments = ql::commandLineArguments(argc, argv);
    ql::TAppForm form(options);
    form.show();
    return app.exec();
}
