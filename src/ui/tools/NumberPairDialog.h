#pragma once
// The layout the number and clip dialogs share: a bold question, two labelled number edits
// with up-down arrows beside them, "OK" (Enter) and "Cancel" (Esc).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ql {

class UpDown;

struct NumberPairLayout {
    QString caption;
    QSize clientSize;
    QString question;
    QString firstLabel;
    QString secondLabel;
    QString firstText;
    QString secondText;
    int minimum;
    int maximum;
    int firstPosition;
    int secondPosition;
};

class NumberPairDialog : public QDialog {
    Q_OBJECT
public:
    NumberPairDialog(const NumberPairLayout& layout, QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    UpDown* UpDown1;
    QLineEdit* Edit2;
    UpDown* UpDown2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    // "OK": the dialog's action; it closes the dialog with accept() when done.
    virtual void BitBtn1Click() = 0;

private:
    // A click on the arrows writes their own position into their edit.
    void UpDown1Click();
    void UpDown2Click();
};

} // namespace ql
