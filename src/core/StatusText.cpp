/*
 * Builds the caret and size panel texts, showing rows and columns 1-based next to their totals.
 */
#include "core/StatusText.h"

#include "core/Strings.h"

namespace ql {

CaretPanelTexts caretPanelTexts(qint64 row, qint64 column, qint64 rowCount, qint64 rowLength)
{
    // A negative column drops both positions: row 3, column -1, 9 rows and length 20 give "Ln 9"
    // and "Col 20".
    if (column < 0)
        return {QStringLiteral("Ln ") + IntToStr(rowCount), QStringLiteral("Col ") + IntToStr(rowLength)};
    return {QStringLiteral("Ln ") + IntToStr(row + 1) + u':' + IntToStr(rowCount),
            QStringLiteral("Col ") + IntToStr(column + 1) + u':' + IntToStr(rowLength)};
}

QString sizePanelText(qint64 length) { return IntToStr(length) + QStringLiteral(" Bytes"); }

} // namespace ql
