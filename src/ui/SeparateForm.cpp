/*
 * Runs one dialog for three line commands chosen by mode: combining lines with text between them,
 * and inserting text at the start or end of lines. The constructor builds a fixed layout, and
 * FormShow runs on each show to set the title, label and starting text for the mode. OK passes the
 * whole document and the edit's text to runSeparateMode, then writes the result back or shows its
 * refusal message, and closes the dialog.
 */
#include "ui/SeparateForm.h"
#include "ui/DialogLook.h"
#include "ui/EditorAdapter.h"
#include "ui/Prompts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ql {

TSeparate::TSeparate(EditorAdapter& memo, Prompts& prompts, SeparateMode mode, QWidget* parent)
    : QDialog(parent), m_memo(memo), m_prompts(prompts), m_mode(mode)
{
    // These are only starting texts; FormShow replaces them for the mode before the dialog
    // appears.
    setUpFixedWindow(this, QStringLiteral("Combine Lines"), QSize(234, 75));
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
    // The texts are set before the base show, so the dialog never appears with another mode's
    // texts.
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
    // Other keeps the constructor's texts.
    case SeparateMode::Other:
        break;
    }
}

void TSeparate::BitBtn1Click()
{
    // Separate results go through chopped(2), which drops the last two units, and then
    // setSoleLine. The other modes replace the text through setLinesText.
    const CommandResult result = runSeparateMode(m_mode, m_memo.text(), Edit1->text());
    if (result.refused) {
        m_prompts.showMessage(result.message);
    } else if (result.text && m_mode == SeparateMode::Separate) {
        // The combined line replaces the document in one step; the caret ends after it.
        m_memo.setSoleLine(result.text->chopped(2));
    } else if (result.text) {
        m_memo.setLinesText(*result.text);
    }
    // The dialog closes after a refusal too, once the message has been shown.
    accept();
}

} // namespace ql
