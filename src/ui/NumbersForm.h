#pragma once
// "Insert Numbers": appends a run of numbers to the document as new lines.
#include "ui/NumberPairDialog.h"

namespace ql {

class EditorAdapter;

class TNumberform : public NumberPairDialog {
    Q_OBJECT
public:
    TNumberform(EditorAdapter& memo, QWidget* parent = nullptr);

protected:
    void BitBtn1Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorAdapter& m_memo;
};

} // namespace ql
