#pragma once
// The analysis window: the statistics of the main document, computed once while the window is
// created, on four pages that can each be saved as CSV. A snapshot: it never updates.
#include "core/Strings.h"
#include "ui/StatisticsPages.h"

#include <QWidget>

class QTabWidget;

namespace ql {

class StringGrid;
class TAppForm;

class TAnalyzetext : public QWidget {
    Q_OBJECT
public:
    // Analyses main's document before returning. pendingEvents lets the user interface
    // breathe during the analysis; empty: the main window's own.
    explicit TAnalyzetext(TAppForm& main, PendingEvents pendingEvents = {});

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate(TAppForm& main, const PendingEvents& pendingEvents);
    void FormResize();

    QTabWidget* PageControl1;
    StringGrid* S1;
    StringGrid* S2;
    StringGrid* S3;
    StringGrid* S4;
    CsvExport m_csv;
};

} // namespace ql
