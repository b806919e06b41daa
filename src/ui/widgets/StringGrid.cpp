/*
 * Shows one CellGrid in a read-only table view through a small model. The first fixedRows rows are
 * kept out of the body, and row 0 becomes the horizontal header text. setCells swaps the whole
 * grid inside a model reset. Every row has the same height, and every column is set to the same
 * width by setDefaultColWidth.
 */
#include "ui/widgets/StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace ql {

// Body row r of the model is CellGrid row r + fixedRows.
class CellGridModel : public QAbstractTableModel {
public:
    CellGridModel(int columns, int fixedRows, QObject* parent)
        : QAbstractTableModel(parent), m_cells(columns, fixedRows), m_fixedRows(fixedRows) {}

    const CellGrid& cells() const { return m_cells; }
    void setCells(CellGrid cells)
    {
        // The reset makes the view drop all its rows and columns and read them again.
        beginResetModel();
        m_cells = std::move(cells);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // With fixedRows 1, a grid of 5 rows gives 4 body rows; an empty grid gives 0 rather than
        // −1.
        return parent.isValid() ? 0 : int(std::max<qsizetype>(0, m_cells.rowCount() - m_fixedRows));
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_cells.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // CellGrid is addressed column first, then row.
        return m_cells.cell(index.column(), index.row() + m_fixedRows);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // There is no header text without a fixed row, without any rows, or for a section past the
        // last column.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || m_fixedRows == 0
            || m_cells.rowCount() == 0 || section >= m_cells.columnCount())
            return {};
        return m_cells.cell(section, 0);
    }

private:
    CellGrid m_cells;
    int m_fixedRows;
};

StringGrid::StringGrid(int columns, int fixedRows, int defaultColWidth, QWidget* parent)
    : QTableView(parent), m_model(new CellGridModel(columns, fixedRows, this)), m_fixedRows(fixedRows)
{
    setModel(m_model);
    // Cells cannot be edited in the view; they change only through setCells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    verticalHeader()->hide(); // no fixed column
    horizontalHeader()->setVisible(fixedRows > 0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every row the same height keeps a grid of a million rows cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setMinimumSectionSize(1);
    setDefaultColWidth(defaultColWidth);
}

const CellGrid& StringGrid::cells() const { return m_model->cells(); }

void StringGrid::setCells(CellGrid cells) { m_model->setCells(std::move(cells)); }

int StringGrid::defaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }

void StringGrid::setDefaultColWidth(int width)
{
    QHeaderView* h = horizontalHeader();
    // The default size covers sections added later; the loop below resizes the sections that
    // already exist.
    h->setDefaultSectionSize(width);
    // Sections that exist already keep their own size otherwise.
    for (int c = 0; c < h->count(); ++c)
        h->resizeSection(c, width);
}

} // namespace ql
