#pragma once
// The modeless filter windows. Each "Filter Lines" press filters the main window's document
// (a line that fails is emptied), writes it with the plain replacement and closes the window;
// on an empty document it does nothing and the window stays open.
#include "ui/tools/ToolRun.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ql {

class UpDown;

// Two options, each with its edit, and the "Filter Lines" button.
class TwoOptionFilterWindow : public QWidget {
    Q_OBJECT
public:
    QRadioButton* RadioButton1;
    QLineEdit* Edit1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit2;
    QPushButton* Button1;

protected:
    struct Look {
        QString caption;
        QSize clientSize;
        QString firstOption;
        QString secondOption;
        int editWidth;  // 0: up to the window's right edge
        int editHeight;
        // The recipe steps of the two options; the checked option's edit gives the value.
        const char* firstStep;
        const char* secondStep;
    };
    TwoOptionFilterWindow(CommandRunner& runner, const Look& look, QWidget* parent);
    // The filter of the selected option with the edit's text as it is now, for the document.
    virtual CommandRunner::Command filter() const = 0;

private:
    void Button1Click();

    ToolRun m_run;
    const char* m_firstStep;
    const char* m_secondStep;
};

// "Filter Lines": by a text that a line must not or must contain.
class TFilter : public TwoOptionFilterWindow {
    Q_OBJECT
public:
    TFilter(CommandRunner& runner, QWidget* parent = nullptr);

protected:
    CommandRunner::Command filter() const override;

private:
    void RadioButton1Click();
    void RadioButton2Click();
};

// "FilterCharacter": by characters that a line must not or must contain.
class TFilterCharacter : public TwoOptionFilterWindow {
    Q_OBJECT
public:
    TFilterCharacter(CommandRunner& runner, QWidget* parent = nullptr);

protected:
    CommandRunner::Command filter() const override;
};

// "FilterUsingLength": by line length, more than or no more than a number of characters.
class TFilterUsingLength : public TwoOptionFilterWindow {
    Q_OBJECT
public:
    TFilterUsingLength(CommandRunner& runner, QWidget* parent = nullptr);

    UpDown* UpDown1;
    UpDown* UpDown2;
    QLabel* Label1;
    QLabel* Label2;

protected:
    CommandRunner::Command filter() const override;
};

} // namespace ql
