#pragma once
// The comparison window: two text boxes, and on "Go" the statistics of each (without the line
// table) and the words both contain, in the first text's order.
#include "core/Strings.h"
#include "ui/StatisticsPages.h"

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
    // pendingEvents lets the user interface breathe during "Go"; empty: the main window's own.
    explicit TCompareTwoTexts(TAppForm& main, PendingEvents pendingEvents = {});

    EditorAdapter& Memo1() { return *m_memo1; }
    EditorAdapter& Memo2() { return *m_memo2; }
    EditorAdapter& Memo3() { return *m_memo3; }

    // "Go".
    void Button4Click();

private:
    // One text: its statistics, shown in its three grids.
    TextStatistics analyzeInto(EditorAdapter& memo, StringGrid* general, StringGrid* chars,
                               StringGrid* words);

    QPointer<TAppForm> m_main;
    PendingEvents m_pendingEvents;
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
};

} // namespace ql
