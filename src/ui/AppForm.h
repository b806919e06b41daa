#pragma once
#include <QMainWindow>

class QPlainTextEdit;

namespace ql {

// The main window.
class TAppForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TAppForm(QWidget* parent = nullptr);

private:
    QPlainTextEdit* Memo1;
};

} // namespace ql
