#pragma once
// "Insert Numbers": appends a run of numbers to the document as new lines.
#include "ui/tools/NumberPairDialog.h"

namespace ql {

class CommandRunner;

class TNumberform : public NumberPairDialog {
    Q_OBJECT
public:
    TNumberform(CommandRunner& runner, QWidget* parent = nullptr);

protected:
    void BitBtn1Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandRunner& m_runner;
};

} // namespace ql
