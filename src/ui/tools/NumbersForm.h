#pragma once
// "Insert Numbers": appends a run of numbers to the document as new lines.
#include "ui/tools/NumberPairDialog.h"
#include "ui/tools/ToolRun.h"

namespace ql {


class TNumberform : public NumberPairDialog {
    Q_OBJECT
public:
    TNumberform(CommandRunner& runner, QWidget* parent = nullptr);

protected:
    void BitBtn1Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolRun m_run;
};

} // namespace ql
