#pragma once
// "Filter Lines" (Clip Lines...): cuts characters off the start and the end of every line.
#include "ui/NumberPairDialog.h"

namespace ql {

class EditorAdapter;
class Prompts;

class TCroplines : public NumberPairDialog {
    Q_OBJECT
public:
    TCroplines(EditorAdapter& memo, Prompts& prompts, QWidget* parent = nullptr);

protected:
    void BitBtn1Click() override;

private:
    EditorAdapter& m_memo;
    Prompts& m_prompts;
};

} // namespace ql
