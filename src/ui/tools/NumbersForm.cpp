/*
 * The Insert Numbers dialog: a NumberPairDialog for a start and a stop, whose edits accept only
 * digit keys and whose arrows track the edits. OK runs the append as a command through ToolRun and
 * closes the dialog only when the command ran to its end.
 */
#include "ui/tools/NumbersForm.h"
#include "core/Numbering.h"
#include "core/Strings.h"
#include "ui/widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ql {

TNumberform::TNumberform(CommandRunner& runner, QWidget* parent)
    : NumberPairDialog({QStringLiteral("Insert Numbers"), QSize(235, 145),
                        QStringLiteral("Which numbers to insert?"), QStringLiteral("Start:"),
                        QStringLiteral("Stop:"), QStringLiteral("1"), QStringLiteral("100"),
                        kNumberArrowMin, kNumberArrowMax, 1, 100},
                       parent),
      m_run(runner, this)
{
    // Edit1Change, Edit2Change: the arrows follow what the edit holds.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { UpDown1->setPosition(numberArrowPosition(t)); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this](const QString& t) { UpDown2->setPosition(numberArrowPosition(t)); });
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

bool TNumberform::eventFilter(QObject* watched, QEvent* event)
{
    // Edit1KeyPress, Edit2KeyPress: only digits may be typed; Backspace and the minus sign
    // are refused too. Keys that type no character (Delete, arrows) and the dialog's own
    // keys (Tab, Enter, Esc) still work.
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        // These keys pass straight to the edit before the text test, whatever text they carry.
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        case Qt::Key_Backspace:
            return true;
        default:
            break;
        }
        const QString typed = key->text();
        // Keys with no text, such as the arrows or Home, fall through to the edit; any text other
        // than a single digit is swallowed.
        if (!typed.isEmpty() && !(typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9'))
            return true;
    }
    return NumberPairDialog::eventFilter(watched, event);
}

void TNumberform::BitBtn1Click()
{
    // The numbers are read from the arrows, whose positions the textChanged handlers keep in step
    // with the edits.
    const int start = UpDown1->position();
    const int stop = UpDown2->position();
    // Start 1 and stop 3 give the line append-numbers 1 3; the lambda below captures start and
    // stop by value, not the widgets.
    m_run.setNextStep({QStringLiteral("append-numbers"), IntToStr(start), IntToStr(stop)});
    const auto outcome = m_run.runCommand([start, stop](const QString& document, const Progress& progress) {
        return AppendNumbers(document, start, stop, &progress);
    });
    // On any other outcome the dialog stays open with its values.
    if (CommandRunner::ranToEnd(outcome))
        accept();
}

} // namespace ql
