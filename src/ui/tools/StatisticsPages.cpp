/*
 * Helpers shared by the statistics windows. analyzeShowingProgress runs AnalyzeText on the worker
 * through a ToolRun, with a percentage in a window's caption. setUpStatisticsWindow builds the
 * window frame and its tab control, addGridPage adds a tab holding a StringGrid above a panel with
 * a CSV button, and fillGeneral and fillFrequency put computed tables into grids. CsvExport asks
 * for a file name and writes a grid as CSV through the main window.
 */
#include "ui/tools/StatisticsPages.h"

#include "platform/DocumentFile.h"
#include "ui/window/AppForm.h"
#include "ui/tools/ToolRun.h"
#include "ui/window/Prompts.h"
#include "ui/widgets/StringGrid.h"

#include <QGuiApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ql {

namespace {

// Page tabs with less room beside their titles than the style gives, so that the eight full
// titles of the comparison window fit its design width without scroll arrows.
class SnugTabsStyle : public QProxyStyle {
public:
    // Only the horizontal tab space is capped, e.g. 24 from the style becomes 10, while 8 stays 8;
    // every other metric passes through.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_TabBarTabHSpace)
            return std::min(value, 10);
        return value;
    }
};

} // namespace

TextStatistics analyzeShowingProgress(ToolRun& run, const TAppForm& main, QWidget* captionWindow,
                                      const std::function<EditorAdapter::RowViews()>& rows,
                                      const TextSnapshot& text, bool withLineTable)
{
    // The last report says the work is over: the caption goes back instead.
    const auto percent = [](qint64 done, qint64) {
        // An empty text shows nothing; any earlier count is shown as analysisPercent's figure,
        // e.g. "37%".
        return done >= kAnalysisTotal ? QString() : QString::number(analysisPercent(done)) + QLatin1Char('%');
    };
    // Collator and locale are read on the window thread before the work starts; the locale is a
    // copy, and the collator is used by reference from the worker.
    const QCollator& collator = main.collator();
    const QLocale locale = main.locale();
    return run.computeInCaption<TextStatistics>(captionWindow, percent, [&](const Progress& progress) {
        AnalysisOptions options;
        options.withLineTable = withLineTable;
        options.progress = &progress;
        // rows is called inside the work, so it runs once, on the worker.
        const EditorAdapter::RowViews views = rows();
        // The full text is handed over as a function, so the snapshot is read only if AnalyzeText
        // asks for it.
        return AnalyzeText(views.rows, [&text] { return text.text(); }, options, collator, locale);
    });
}

GridPage addGridPage(QTabWidget* pages, const QString& caption, const QString& gridName,
                     const QString& buttonName, int columns, int fixedRows, int defaultColWidth)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // No margins or spacing, so the grid meets the page edges and sits directly on the panel.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* grid = new StringGrid(columns, fixedRows, defaultColWidth, page);
    grid->setObjectName(gridName);
    layout->addWidget(grid);
    auto* panel = new QWidget(page);
    panel->setFixedHeight(28);
    layout->addWidget(panel);
    auto* button = new QPushButton(QStringLiteral("Save As CSV..."), panel);
    button->setObjectName(buttonName);
    button->setGeometry(2, 2, 89, 25);
    // The page becomes the last tab; the button is returned unconnected for the caller to wire to
    // a CsvExport.
    pages->addTab(page, caption);
    return {grid, button};
}

void fillGeneral(StringGrid* grid, const TextStatistics& stats) { grid->setCells(generalGrid(stats)); }

void fillFrequency(StringGrid* grid, const TextStatistics& stats, FrequencyKind kind)
{
    grid->setCells(frequencyGrid(frequencyTable(stats, kind), kind));
}

void CsvExport::save(const StringGrid& grid)
{
    // m_main is a QPointer, so once the main window is gone a click does nothing.
    if (!m_main)
        return;
    TAppForm& main = *m_main;
    main.runGuarded([&] {
        FileDialogRequest request;
        // The dialog starts with the last chosen name, or empty before the first save.
        request.fileName = m_lastName;
        request.filter = QStringLiteral("CSV File (*.csv)");
        request.defaultSuffix = QStringLiteral("csv");
        request.owner = grid.window();
        const std::optional<QString> name = main.prompts().saveFileName(request);
        if (!name)
            return;
        // The name is kept before writing, so a failed write still offers it next time.
        m_lastName = *name;
        // The fixed row count is passed along so the grid's title row can be kept out of the file.
        writeOwnFile(*name, csvText(grid.cells(), grid.fixedRows()), main.ansiCodePage());
    });
}

QTabWidget* setUpStatisticsWindow(QWidget* window, const QString& caption)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setFont(tahomaPixelFont(11));
    QPalette p = window->palette();
    // The window role takes the button colour; setAutoFillBackground makes that colour actually
    // get painted.
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    window->setPalette(p);
    window->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QTabWidget(window);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* snug = new SnugTabsStyle;
    // setStyle does not take ownership, so parenting the style to the tab bar deletes it along
    // with the bar.
    snug->setParent(pages->tabBar());
    pages->tabBar()->setStyle(snug);
    // The titles are never shortened.
    pages->tabBar()->setElideMode(Qt::ElideNone);
    layout->addWidget(pages);
    return pages;
}

QFont tahomaPixelFont(int pixels)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}

void centreOnScreen(QWidget* window, QSize clientSize)
{
    // With a 1920x1040 available area at the origin and a size of 400x300, the centre is (959,
    // 519) and the window moves to (759, 369); without a primary screen it is only resized.
    window->resize(clientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

} // namespace ql
