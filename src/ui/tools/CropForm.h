#pragma once
// "Filter Lines" (Clip Lines...): cuts characters off the start and the end of every line.
#include "ui/tools/NumberPairDialog.h"
#include "ui/tools/ToolRun.h"

namespace ql {


class TCroplines : public NumberPairDialog {
    Q_OBJECT
public:
    TCroplines(CommandRunner& runner, QWidget* parent = nullptr);

protected:
    void BitBtn1Click() override;

private:
    ToolRun m_run;
};

} // namespace ql
