#pragma once
// The analysis window: the statistics of the main document, computed once while the window is
// created, on four pages that can each be saved as CSV. A snapshot: it never updates.
#include "core/Strings.h"
#include "ui/tools/StatisticsPages.h"
#include "ui/tools/ToolRun.h"

#include <QWidget>

class QTabWidget;

namespace ql {

class StringGrid;
class TAppForm;

class TAnalyzetext : public QWidget {
    Q_OBJECT
public:
    // Analyses main's document on its command runner before returning; analysed() is false
    // when the analysis was stopped (Cancel, Esc) or refused because another run was going.
    explicit TAnalyzetext(TAppForm& main);
    bool analysed() const { return m_analysed; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate(TAppForm& main);
    void FormResize();

    QTabWidget* PageControl1;
    StringGrid* S1;
    StringGrid* S2;
    StringGrid* S3;
    StringGrid* S4;
    CsvExport m_csv;
    ToolRun m_run;
    bool m_analysed = false;
};

} // namespace ql
