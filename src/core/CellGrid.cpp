/*
 * Writes the grid's rows from firstRow on as semicolon-separated text, each row ended by CR LF,
 * with the output size counted first so the string is allocated once.
 */
#include "core/CellGrid.h"

namespace ql {

QString csvText(const CellGrid& grid, qsizetype firstRow)
{
    const qsizetype rows = grid.rowCount();
    const int columns = grid.columnCount();
    qsizetype total = 0;
    for (qsizetype r = firstRow; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            total += grid.cell(c, r).size() + 1;
        // Per row: each cell plus one, then one more, so 3 cells "a", "bb", "" give 3 + 3 + 1 = 7,
        // the length of "a;bb;" followed by CR LF.
        total += 1; // the last ";" slot becomes CR LF
    }
    QString out;
    out.reserve(total);
    for (qsizetype r = firstRow; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A semicolon comes before every cell but the first, and cells are written as they
            // are, without quoting.
            if (c)
                out += QLatin1Char(';');
            out += grid.cell(c, r);
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace ql
