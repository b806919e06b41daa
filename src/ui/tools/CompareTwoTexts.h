#pragma once
// The comparison window: two text boxes, and on "Go" the statistics of each (without the line
// table) and the words both contain, in the first text's order.
#include "core/Strings.h"
#include "ui/tools/StatisticsPages.h"
#include "ui/tools/ToolRun.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace ql {

class EditorAdapter;
class StringGrid;
class TAppForm;

class TCompareTwoTexts : public QWidget {
    Q_OBJECT
public:
    explicit TCompareTwoTexts(TAppForm& main);

    EditorAdapter& Memo1() { return *m_memo1; }
    EditorAdapter& Memo2() { return *m_memo2; }
    EditorAdapter& Memo3() { return *m_memo3; }

    // "Go": both texts analysed on the main window's command runner, with the progress in
    // this window's caption; Cancel, Esc or closing the window stop it with no page changed.
    void Button4Click();

private:
    // One text's statistics in its three grids.
    void fillPages(const TextStatistics& stats, StringGrid* general, StringGrid* chars, StringGrid* words);

    QPointer<TAppForm> m_main;
    QTabWidget* PageControl1;
    EditorAdapter* m_memo1;
    EditorAdapter* m_memo2;
    EditorAdapter* m_memo3;
    QPushButton* Button4;
    StringGrid* S1;
    StringGrid* S2;
    StringGrid* S3;
    StringGrid* S4;
    StringGrid* S5;
    StringGrid* S6;
    QLabel* Label1;
    CsvExport m_csv;
    ToolRun m_run;
};

} // namespace ql
