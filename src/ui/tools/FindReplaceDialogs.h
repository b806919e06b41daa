#pragma once
// The modeless find and replace dialogs of the main window. Each holds its texts between
// uses; their buttons run the window's find and replace commands.
#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace ql {

class TAppForm;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(TAppForm& form);
    QString findText() const;
    void setFindText(const QString& text);
    QLineEdit* findEdit() const { return m_find; }

signals:
    void findNext();

private:
    QLineEdit* m_find;
};

class TReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(TAppForm& form);
    QString findText() const;
    QString replaceText() const;
    void setTexts(const QString& find, const QString& replacement);
    QLineEdit* findEdit() const { return m_find; }

signals:
    void findNext();
    void replace();    // the Replace button
    void replaceAll(); // the Replace All button: replaces one occurrence, as Replace does

private:
    QLineEdit* m_find;
    QLineEdit* m_replace;
};

// The window's dialogs (TAppForm::findReplaceDialogs), children of the window, made when
// first asked for and kept for its life.
struct FindReplaceDialogs {
    QPointer<TFindDialog> find;
    QPointer<TReplaceDialog> replace;
};
TFindDialog& FindDialog1(TAppForm& form);
TReplaceDialog& ReplaceDialog1(TAppForm& form);

// Shows a dialog without blocking the window, with its find text selected and focused.
void showModeless(QDialog& d, QLineEdit* focus);

// The buttons' commands.
void FindDialog1Find(TAppForm& form);
void ReplaceDialog1Find(TAppForm& form);
void ReplaceDialog1Replace(TAppForm& form);

} // namespace ql
