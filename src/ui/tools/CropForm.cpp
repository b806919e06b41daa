/*
 * The Filter Lines dialog, built on NumberPairDialog. It offers two counts of characters to cut
 * from the start and the end of each line, and applies them to the document through the runner it
 * is given.
 */
#include "ui/tools/CropForm.h"
#include "core/Numbering.h"

#include <QLineEdit>

namespace ql {

TCroplines::TCroplines(CommandRunner& runner, QWidget* parent)
    : NumberPairDialog({QStringLiteral("Filter Lines"), QSize(234, 146),
                        QStringLiteral("How many characters to filter?"),
                        QStringLiteral("In the beginning of all lines:"),
                        QStringLiteral("In the end of all lines:"), QStringLiteral("0"),
                        QStringLiteral("0"), 0, 100, 0, 0},
                       parent),
      m_run(runner, this)
{
}

void TCroplines::BitBtn1Click()
{
    // "OK" reads the edits, not the arrows. A count that is no integer keeps the dialog open.
    const QString head = Edit1->text();
    const QString tail = Edit2->text();
    // head and tail are captured by value, so the worker uses the edit texts exactly as they were
    // at the click.
    m_run.setNextStep({QStringLiteral("clip-lines"), head, tail});
    const auto outcome = m_run.runCommand([head, tail](const QString& document, const Progress& progress) {
        return ClipLines(document, head, tail, &progress);
    });
    // Any outcome other than running to the end leaves the dialog open for another try.
    if (CommandRunner::ranToEnd(outcome))
        accept();
}

} // namespace ql
