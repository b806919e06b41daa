#pragma once
// A string grid: text cells addressed by column and row, a settable row count, an optional
// fixed title row and a default column width. The cells live in one CellGrid behind a model,
// so a grid of hundreds of thousands of rows fills at the cost of handing the cells over.
#include "core/CellGrid.h"

#include <QTableView>

namespace ql {

class CellGridModel;

class StringGrid : public QTableView {
    Q_OBJECT
public:
    // fixedRows: 1 shows row 0 as a title row that does not scroll, 0 shows none.
    StringGrid(int columns, int fixedRows, int defaultColWidth, QWidget* parent = nullptr);

    const CellGrid& cells() const;
    // Replaces every cell; the grid takes the row count of cells.
    void setCells(CellGrid cells);
    int fixedRows() const { return m_fixedRows; }

    int defaultColWidth() const;
    void setDefaultColWidth(int width);

private:
    CellGridModel* m_model;
    int m_fixedRows;
};

} // namespace ql
