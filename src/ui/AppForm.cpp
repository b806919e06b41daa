/*
 * Builds the main window with one plain-text editor filling its central area.
 */
#include "ui/AppForm.h"

#include <QPlainTextEdit>

namespace ql {

TAppForm::TAppForm(QWidget* parent) : QMainWindow(parent), Memo1(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Velbrook - Quillory 2.2"));
    setCentralWidget(Memo1);
}

} // namespace ql
