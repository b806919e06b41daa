/*
 * Builds the comparison window. Its pages are a "Texts" page with two wrapping input boxes and a
 * Go button, six grid pages with CSV save buttons (general, character frequency and word frequency
 * for each text), and a "Same Words" page with a text box and a summary label. Button4Click
 * analyses both inputs on the main window's command runner, fills the six grids, and then writes
 * the shared words and their summary. m_main is a QPointer, so a click after the main window is
 * gone returns without doing any work.
 */
#include "ui/tools/CompareTwoTexts.h"

#include "core/LineList.h"
#include "core/TextComparison.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/widgets/StringGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ql {
namespace {

// Creates a TextView under parent at a fixed geometry, wraps it in an EditorAdapter and loads the
// initial text into it. Only the adapter is returned; the view is reached through parent.
EditorAdapter* addMemo(QWidget* parent, const QString& name, const QString& initialText, QRect geometry)
{
    auto* edit = new TextView(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    // The adapter's parent is the view itself, so the adapter is destroyed together with the view.
    auto* memo = new EditorAdapter(edit, edit);
    memo->setWordWrap(true);
    // The input boxes wrap long lines and have no scroll bars.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->loadText(initialText);
    return memo;
}

} // namespace

TCompareTwoTexts::TCompareTwoTexts(TAppForm& main)
    : QWidget(nullptr, Qt::Window), m_main(&main), m_csv(main)
{
    PageControl1 = setUpStatisticsWindow(this, QStringLiteral("Compare Two Texts"));

    auto* texts = new QWidget;
    m_memo1 = addMemo(texts, QStringLiteral("Memo1"), QStringLiteral("Memo1"), QRect(3, 3, 270, 248));
    m_memo2 = addMemo(texts, QStringLiteral("Memo2"), QStringLiteral("Memo2"), QRect(279, 3, 274, 248));
    Button4 = new QPushButton(QStringLiteral("Go"), texts);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(3, 257, 75, 25);
    PageControl1->addTab(texts, QStringLiteral("Texts"));

    // The order of this array fixes the tab order after "Texts": pages 0 to 2 belong to the first
    // text, pages 3 to 5 to the second, and S1 to S6 follow the same order.
    const GridPage pages[] = {
        addGridPage(PageControl1, QStringLiteral("General1"), QStringLiteral("S1"), QStringLiteral("Button2"), 2, 0, 125),
        addGridPage(PageControl1, QStringLiteral("Char Frequency1"), QStringLiteral("S2"), QStringLiteral("Button3"), 3, 1, 76),
        addGridPage(PageControl1, QStringLiteral("Word Frequency1"), QStringLiteral("S3"), QStringLiteral("Button1"), 3, 1, 76),
        addGridPage(PageControl1, QStringLiteral("General2"), QStringLiteral("S4"), QStringLiteral("Button5"), 2, 0, 125),
        addGridPage(PageControl1, QStringLiteral("Char Frequency2"), QStringLiteral("S5"), QStringLiteral("Button6"), 3, 1, 76),
        addGridPage(PageControl1, QStringLiteral("Word Frequency2"), QStringLiteral("S6"), QStringLiteral("Button7"), 3, 1, 76),
    };
    S1 = pages[0].grid;
    S2 = pages[1].grid;
    S3 = pages[2].grid;
    S4 = pages[3].grid;
    S5 = pages[4].grid;
    S6 = pages[5].grid;
    for (const GridPage& page : pages) {
        StringGrid* grid = page.grid;
        connect(page.button, &QPushButton::clicked, this, [this, grid] { m_csv.save(*grid); });
    }

    // The Same Words page stacks the word list above a 41-pixel strip that holds the summary
    // label. Zero margins and spacing let the list take all the remaining height.
    auto* same = new QWidget;
    auto* sameLayout = new QVBoxLayout(same);
    sameLayout->setContentsMargins(0, 0, 0, 0);
    sameLayout->setSpacing(0);
    auto* memo3 = new TextView(same);
    memo3->setObjectName(QStringLiteral("Memo3"));
    m_memo3 = new EditorAdapter(memo3, memo3);
    m_memo3->setWordWrap(true);
    sameLayout->addWidget(memo3);
    auto* panel = new QWidget(same);
    panel->setFixedHeight(41);
    sameLayout->addWidget(panel);
    Label1 = new QLabel(QStringLiteral("Label1"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 16);
    PageControl1->addTab(same, QStringLiteral("Same Words"));
    PageControl1->setCurrentIndex(0);

    connect(Button4, &QPushButton::clicked, this, &TCompareTwoTexts::Button4Click);
    centreOnScreen(this, QSize(714, 313));
}

void TCompareTwoTexts::fillPages(const TextStatistics& stats, StringGrid* general, StringGrid* chars,
                                 StringGrid* words)
{
    fillGeneral(general, stats);
    fillFrequency(chars, stats, FrequencyKind::Chars);
    fillFrequency(words, stats, FrequencyKind::Words);
}

void TCompareTwoTexts::Button4Click()
{
    // A "Go" during a run (of this window or another) does nothing.
    if (!m_main || m_main->runner().busy())
        return;
    TAppForm& main = *m_main;
    main.runGuarded([&] {
        // This object lives for the whole lambda, so both analyses and the page filling happen
        // inside one tool-window run on main's runner.
        const ToolWindowRun run(main.runner(), this);
        // Both texts before any page changes: a comparison stopped half way leaves them all.
        const TextStatistics first = analyzeShowingProgress(main, this, m_memo1->rowsForWorker(),
                                                            m_memo1->snapshot(), kComparisonLineTable);
        // If this second analysis throws, the first result is dropped and no grid has been touched
        // yet.
        const TextStatistics second = analyzeShowingProgress(main, this, m_memo2->rowsForWorker(),
                                                             m_memo2->snapshot(), kComparisonLineTable);
        fillPages(first, S1, S2, S3);
        fillPages(second, S4, S5, S6);
        const SharedWords shared = compareWords(first, second);
        m_memo3->setText(joinLines(shared.words));
        Label1->setText(shared.summary);
        // adjustSize lets the label grow to fit a summary longer than its initial "Label1" text.
        Label1->adjustSize();
    });
}

} // namespace ql
