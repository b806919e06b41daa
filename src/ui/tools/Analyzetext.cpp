/*
 * Builds the analysis window, a tab widget with four grid pages, and fills it once from the main
 * window's document while the constructor runs. The constructor creates every page, wires each
 * page's save button to the CSV export of its own grid, centres the window and sets the column
 * widths. Only then does it call FormCreate, so the grids exist before any result is written into
 * them. resizeEvent keeps the column widths in step with the window width.
 */
#include "ui/tools/Analyzetext.h"

#include "core/Progress.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/widgets/StringGrid.h"

#include <QPushButton>
#include <QTabWidget>

namespace ql {

TAnalyzetext::TAnalyzetext(TAppForm& main)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_csv(main)
{
    PageControl1 = setUpStatisticsWindow(this, QStringLiteral("Analyze"));

    const GridPage general = addGridPage(PageControl1, QStringLiteral("General"), QStringLiteral("S1"),
                                         QStringLiteral("Button2"), 2, 0, 125);
    const GridPage chars = addGridPage(PageControl1, QStringLiteral("Char Frequency"), QStringLiteral("S2"),
                                       QStringLiteral("Button3"), 3, 1, 76);
    const GridPage words = addGridPage(PageControl1, QStringLiteral("Word Frequency"), QStringLiteral("S3"),
                                       QStringLiteral("Button1"), 3, 1, 76);
    const GridPage lines = addGridPage(PageControl1, QStringLiteral("Line Frequency"), QStringLiteral("S4"),
                                       QStringLiteral("Button4"), 3, 1, 76);
    S1 = general.grid;
    S2 = chars.grid;
    S3 = words.grid;
    S4 = lines.grid;
    // Each lambda captures its own grid pointer, so a button saves only the grid on its own page.
    for (const GridPage& page : {general, chars, words, lines}) {
        StringGrid* grid = page.grid;
        connect(page.button, &QPushButton::clicked, this, [this, grid] { m_csv.save(*grid); });
    }
    PageControl1->setCurrentIndex(0);

    centreOnScreen(this, QSize(444, 333));
    FormResize();
    FormCreate(main);
}

void TAnalyzetext::FormCreate(TAppForm& main)
{
    // The document cannot change while the runner goes: rows and text come from the same moment.
    EditorAdapter& memo = main.Memo1();
    TextStatistics stats;
    try {
        stats = analyzeShowingProgress(main, &main, memo.rowsForWorker(), memo.snapshot(), true);
    } catch (const Cancelled&) {
        return;
    }
    fillGeneral(S1, stats);
    fillFrequency(S2, stats, FrequencyKind::Chars);
    fillFrequency(S3, stats, FrequencyKind::Words);
    fillFrequency(S4, stats, FrequencyKind::Lines);
    m_analysed = true;
}

void TAnalyzetext::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TAnalyzetext::FormResize()
{
    const int clientWidth = width();
    // Example: at 444 pixels wide, the two general columns are each 444 / 2 - 10 = 212 pixels and
    // the three frequency columns are each 444 / 3 - 12 = 136 pixels.
    S1->setDefaultColWidth(clientWidth / 2 - 10);
    for (StringGrid* grid : {S2, S3, S4})
        grid->setDefaultColWidth(clientWidth / 3 - 12);
}

} // namespace ql
