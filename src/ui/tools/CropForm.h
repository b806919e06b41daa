#pragma once
// "Filter Lines" (Clip Lines...): cuts characters off the start and the end of every line.
#include "ui/tools/NumberPairDialog.h"

namespace ql {

class CommandRunner;

class TCroplines : public NumberPairDialog {
    Q_OBJECT
public:
    TCroplines(CommandRunner& runner, QWidget* parent = nullptr);

protected:
    void BitBtn1Click() override;

private:
    CommandRunner& m_runner;
};

} // namespace ql
