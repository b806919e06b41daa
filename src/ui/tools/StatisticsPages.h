#pragma once
// What the analysis and comparison windows share: running the statistics engine with its
// progress in a caption, the grid pages with their "Save As CSV..." buttons, and the export.
#include "core/Strings.h"
#include "core/TextStatistics.h"
#include "ui/editor/EditorAdapter.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QPushButton;
class QTabWidget;
class QWidget;

namespace ql {

class StringGrid;
class TAppForm;

// Runs AnalyzeText on main's command runner (a worker thread; Cancel or Esc stop it with
// Cancelled), showing each new figure as "37%" in the caption of captionWindow. The caption
// is put back to exactly what it was, also when stopped. rows is called once, on the worker
// (EditorAdapter::rowsForWorker); the text is taken from the snapshot.
TextStatistics analyzeShowingProgress(TAppForm& main, QWidget* captionWindow,
                                      const std::function<EditorAdapter::RowViews()>& rows,
                                      const TextSnapshot& text, bool withLineTable);

// A page of a statistics window: the grid fills it above a 28-pixel panel that holds the
// "Save As CSV..." button.
struct GridPage {
    StringGrid* grid;
    QPushButton* button;
};
GridPage addGridPage(QTabWidget* pages, const QString& caption, const QString& gridName,
                     const QString& buttonName, int columns, int fixedRows, int defaultColWidth);

// The grids of one text: the General page and the character and word pages (and the line page
// when given).
void fillGeneral(StringGrid* grid, const TextStatistics& stats);
void fillFrequency(StringGrid* grid, const TextStatistics& stats, FrequencyKind kind);

// The save dialog a window's buttons share ("CSV File (*.csv)", no question before replacing
// a file; it starts with the name it last returned) and the export: every row of the grid but
// its title row, cells joined by ";", CR LF after each line, ANSI when everything fits.
class CsvExport {
public:
    explicit CsvExport(TAppForm& main) : m_main(&main) {}
    void save(const StringGrid& grid);

private:
    QPointer<TAppForm> m_main;
    QString m_lastName;
};

// The frame of a statistics window: caption, Tahoma 11 pixels, the button-face background,
// gone when closed; returns its page control ("PageControl1"), which fills it.
QTabWidget* setUpStatisticsWindow(QWidget* window, const QString& caption);
// "Tahoma" of the given pixel height; the system's sans-serif where Tahoma is missing.
QFont tahomaPixelFont(int pixels);
// Centres the window's frame on the screen for a client area of the given size.
void centreOnScreen(QWidget* window, QSize clientSize);

} // namespace ql
