#pragma once
// A grid of text cells addressed by column and row, and its CSV form. The tool windows'
// string grids show one; the command line writes the same CSV from it.
#include <QString>
#include <vector>

namespace ql {

class CellGrid {
public:
    explicit CellGrid(int columns = 0, qsizetype rows = 0)
        : m_columns(columns), m_cells(size_t(columns) * size_t(rows)) {}

    int columnCount() const { return m_columns; }
    qsizetype rowCount() const { return m_columns ? qsizetype(m_cells.size()) / m_columns : 0; }
    // Rows added are empty; rows removed are dropped from the end.
    void setRowCount(qsizetype rows) { m_cells.resize(size_t(m_columns) * size_t(rows)); }
    const QString& cell(int column, qsizetype row) const { return m_cells[index(column, row)]; }
    void setCell(int column, qsizetype row, QString text) { m_cells[index(column, row)] = std::move(text); }

private:
    size_t index(int column, qsizetype row) const { return size_t(row) * size_t(m_columns) + size_t(column); }
    int m_columns;
    std::vector<QString> m_cells;
};

// The rows from firstRow to the last, each as its cells joined by ";" and followed by CR LF.
// Cells are written as they stand: no header, no quoting, no escaping.
QString csvText(const CellGrid& grid, qsizetype firstRow = 0);

} // namespace ql
