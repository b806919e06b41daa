#pragma once
// The one-text dialog of "Combine Lines...", "Beginning of All Lines..." and "End of All
// Lines...": its mode decides its captions and what "OK" does.
#include "core/CombineLines.h"
#include "ui/tools/ToolRun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ql {


class TSeparate : public QDialog {
    Q_OBJECT
public:
    TSeparate(CommandRunner& runner, SeparateMode mode, QWidget* parent = nullptr);

    SeparateMode mode() const { return m_mode; }

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void BitBtn1Click();

    ToolRun m_run;
    SeparateMode m_mode;
};

} // namespace ql
