/*
 * A small fixed tool dialog with one text field whose mode, chosen at construction, decides its
 * captions each time it is shown and the operation that OK runs. OK records a recipe step for the
 * mode, then runs runSeparateMode on the document through ToolRun as a single replacement. It
 * closes the dialog unless the run was stopped or another run was going.
 */
#include "ui/tools/SeparateForm.h"
#include "ui/widgets/DialogLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ql {

TSeparate::TSeparate(CommandRunner& runner, SeparateMode mode, QWidget* parent)
    : QDialog(parent), m_run(runner, this), m_mode(mode)
{
    setUpFixedWindow(this, QStringLiteral("Combine Lines"), QSize(234, 75));
    // Qt::Tool gives it a small tool window frame.
    setWindowFlag(Qt::Tool, true);
    Label1 = new QLabel(QStringLiteral("Between lines:"), this);
    Label1->setGeometry(8, 6, 218, 16);
    Edit1 = new QLineEdit(QStringLiteral(", "), this);
    Edit1->setGeometry(8, 22, 218, 21);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(151, 47, 75, 24);
    connect(BitBtn1, &QPushButton::clicked, this, &TSeparate::BitBtn1Click);
    selectTextOnEntry(this);
}

void TSeparate::showEvent(QShowEvent* event)
{
    // FormShow runs before the base handler on every show, so the field is reset each time: ", "
    // for combining, empty for the insert modes.
    FormShow();
    QDialog::showEvent(event);
}

void TSeparate::keyPressEvent(QKeyEvent* event)
{
    // There is no Cancel button: Esc does nothing. Enter still runs "OK".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSeparate::FormShow()
{
    switch (m_mode) {
    case SeparateMode::Separate:
        setWindowTitle(QStringLiteral("Combine Lines"));
        Label1->setText(QStringLiteral("Between lines:"));
        Edit1->setText(QStringLiteral(", "));
        break;
    case SeparateMode::InsertBeginning:
        setWindowTitle(QStringLiteral("Insert To Beginning"));
        Label1->setText(QStringLiteral("Text:"));
        Edit1->clear();
        break;
    case SeparateMode::InsertEnd:
        setWindowTitle(QStringLiteral("Insert To End"));
        Label1->setText(QStringLiteral("Text:"));
        Edit1->clear();
        break;
    // Other keeps the captions and ", " set in the constructor.
    case SeparateMode::Other:
        break;
    }
}

void TSeparate::BitBtn1Click()
{
    // Mode and text are copied so the command lambda captures values, not the dialog.
    const SeparateMode mode = m_mode;
    const QString text = Edit1->text();
    // The combined line replaces the document in one step; the caret ends after it.
    const auto kind = mode == SeparateMode::Separate ? CommandRunner::Replacement::SoleLine
                                                     : CommandRunner::Replacement::Normalising;
    // The array is indexed by int(mode), so its order follows the enum's; Other never indexes it.
    const char* const steps[] = {"combine-lines", "insert-beginning", "insert-end"};
    if (mode != SeparateMode::Other)
        m_run.setNextStep({QString::fromLatin1(steps[int(mode)]), text});
    const auto outcome = m_run.runCommand(
        [mode, text](const QString& document, const Progress& progress) {
            return runSeparateMode(mode, document, text, &progress);
        },
        kind);
    // A refusal ("No lines exist!") closes the dialog too; a stopped run leaves it open.
    if (outcome != CommandRunner::Outcome::Cancelled && outcome != CommandRunner::Outcome::Busy)
        accept();
}

} // namespace ql
