// quillory: the editor.
#include "ui/AppForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quillory"));
    ql::TAppForm form;
    form.show();
    return app.exec();
}
