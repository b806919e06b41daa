#pragma once
// The texts of the caret and size panels of the status bar.
#include <QString>

namespace ql {

struct CaretPanelTexts {
    QString line;   // "Ln 2:5", or "Ln 5" when the column is unknown (below zero)
    QString column; // "Col 3:8", or "Col 8"
};

// row and column are 0-based; rowCount and rowLength as the editor counts them.
CaretPanelTexts caretPanelTexts(qint64 row, qint64 column, qint64 rowCount, qint64 rowLength);
// "123 Bytes": the length of the text in UTF-16 units, a CR LF break counting two.
QString sizePanelText(qint64 length);

} // namespace ql
