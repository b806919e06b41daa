#pragma once
// The dialog of a list tool that takes values: one row for each parameter of the tool as core
// describes it (CommandParameters), so the window asks for what quillory-text takes, with
// the same first values and the same refusals. A flag is a tick box; options of which at
// most one may be given are option buttons; a FILE (the other list of a set operation) is a
// file name or the clipboard; any other value is a one-line edit that starts with its default.
//
// "OK" (Enter) makes the tool's command line from the rows and runs it through the window's
// runner as one undo step; a refused value shows its message in the error box, the document
// stays as it was and the dialog stays open. "Cancel" (Esc) closes it.
#include "core/CommandParameters.h"
#include "ui/commands/CommandRunner.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ql {

class TAppForm;

// Runs the list tool with the command line args on the document through the form's runner
// (window: a dialog that may be closed meanwhile, or null). The values are checked against the
// tool's description on the worker, so a refusal is shown as the command's error. The other
// list of a set operation is otherList's, or else FILE read as a document is.
CommandRunner::Outcome runListCommand(TAppForm& form, QWidget* window, const QString& tool, const QStringList& args,
                                   std::function<QString(const QString& file)> otherList = {});

// The look of the list tools' dialogs: the small tool windows' font, a close box only.
void setUpListDialog(QDialog* dialog, const QString& title);
// "OK" (the default button: Enter) and "Cancel" at the bottom right of column.
void addOkCancel(QDialog* dialog, QBoxLayout* column, QPushButton*& ok, QPushButton*& cancel);

class ListToolDialog : public QDialog {
    Q_OBJECT
public:
    // tool: the name of a list tool (ListTools.h); title: the window's caption.
    ListToolDialog(TAppForm& form, const QString& tool, const QString& title);

    // The tool's command line as the rows make it now, the tool's name left out.
    QStringList arguments() const;

    // The rows, by the parameter's name ("--ignore-case", "LIST"); null when there is none.
    QLineEdit* edit(const QString& parameter) const;
    QCheckBox* tick(const QString& parameter) const;
    // An option button of a group; "" names the button for none of them.
    QRadioButton* option(const QString& parameter) const;

    // The other list of a set operation.
    QRadioButton* fromFile = nullptr;
    QRadioButton* fromClipboard = nullptr;
    QLineEdit* fileEdit = nullptr;
    QPushButton* browseButton = nullptr;

    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void addRows();
    void browse();
    void run();

    TAppForm& m_form;
    const CommandDescription& m_command;
    std::map<QString, QLineEdit*> m_edits;
    std::map<QString, QCheckBox*> m_ticks;
    std::map<QString, QRadioButton*> m_options;
};

} // namespace ql
