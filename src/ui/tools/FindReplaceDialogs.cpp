/*
 * Builds the window's find and replace dialogs on first request and runs their searches against
 * the editor. Each dialog is a child of the main window, held through the window's
 * FindReplaceDialogs pointers and only hidden by Cancel, so its typed text lasts between uses. A
 * button emits the dialog's signal, and the window runs the matching free command through
 * runGuarded. Each command reads the editor's snapshot and current selection and asks the core
 * search for the next match. It then selects the match, or replaces it, or shows the not-found
 * information prompt.
 */
#include "ui/tools/FindReplaceDialogs.h"

#include "core/Find.h"
#include "ui/window/AppForm.h"
#include "ui/widgets/DialogLook.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/Prompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql {

namespace {

// The action role keeps the button out of the accepted and rejected signals, so pressing it runs a
// command without closing the dialog.
QPushButton* addButton(QDialogButtonBox* box, const QString& caption)
{
    return box->addButton(caption, QDialogButtonBox::ActionRole);
}

// Selects range in the editor and gives it the focus.
void selectFound(TAppForm& form, const TextRange& range)
{
    form.Memo1().setFocus();
    form.Memo1().setSelection(range.start, range.length);
}

void notFound(TAppForm& form)
{
    form.prompts().information(QStringLiteral("Information"), searchNotFoundMessage());
}

} // namespace

TFindDialog::TFindDialog(TAppForm& form) : QDialog(&form), m_find(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), m_find);
    // Cancel is wired to hide rather than reject, so the dialog object and its find text stay for
    // the next time it is shown.
    auto* box = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* next = addButton(box, QStringLiteral("&Find Next"));
    next->setDefault(true);
    box->addButton(QDialogButtonBox::Cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(box);
    connect(next, &QPushButton::clicked, this, &TFindDialog::findNext);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::hide);
    // The slot runs in the window's context, and FindDialog1Find reads the search text back from
    // this dialog through FindDialog1.
    connect(this, &TFindDialog::findNext, &form, [&form] { form.runGuarded([&form] { FindDialog1Find(form); }); });
    selectTextOnEntry(this);
}

QString TFindDialog::findText() const { return m_find->text(); }
void TFindDialog::setFindText(const QString& text) { m_find->setText(text); }

TReplaceDialog::TReplaceDialog(TAppForm& form)
    : QDialog(&form), m_find(new QLineEdit(this)), m_replace(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), m_find);
    fields->addRow(QStringLiteral("Re&place with:"), m_replace);
    auto* box = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* next = addButton(box, QStringLiteral("&Find Next"));
    next->setDefault(true);
    QPushButton* one = addButton(box, QStringLiteral("&Replace"));
    QPushButton* all = addButton(box, QStringLiteral("Replace &All"));
    box->addButton(QDialogButtonBox::Cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(box);
    connect(next, &QPushButton::clicked, this, &TReplaceDialog::findNext);
    connect(one, &QPushButton::clicked, this, &TReplaceDialog::replace);
    connect(all, &QPushButton::clicked, this, &TReplaceDialog::replaceAll);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::hide);
    selectTextOnEntry(this);
    // Wraps a plain command function in a slot that runs it on the window through runGuarded.
    auto guarded = [&form](void (*command)(TAppForm&)) {
        return [&form, command] { form.runGuarded([&form, command] { command(form); }); };
    };
    connect(this, &TReplaceDialog::findNext, &form, guarded(ReplaceDialog1Find));
    connect(this, &TReplaceDialog::replace, &form, guarded(ReplaceDialog1Replace));
    connect(this, &TReplaceDialog::replaceAll, &form, guarded(ReplaceDialog1Replace));
}

QString TReplaceDialog::findText() const { return m_find->text(); }
QString TReplaceDialog::replaceText() const { return m_replace->text(); }
void TReplaceDialog::setTexts(const QString& find, const QString& replacement)
{
    m_find->setText(find);
    m_replace->setText(replacement);
}

void showModeless(QDialog& d, QLineEdit* focus)
{
    d.show();
    d.raise();
    d.activateWindow();
    focus->setFocus();
    focus->selectAll();
}

// QPointer reads as null once the dialog is destroyed, so the next request builds a fresh one
// instead of using a dangling pointer.
TFindDialog& FindDialog1(TAppForm& form)
{
    FindReplaceDialogs& d = form.findReplaceDialogs();
    if (!d.find)
        d.find = new TFindDialog(form);
    return *d.find;
}

TReplaceDialog& ReplaceDialog1(TAppForm& form)
{
    FindReplaceDialogs& d = form.findReplaceDialogs();
    if (!d.replace)
        d.replace = new TReplaceDialog(form);
    return *d.replace;
}

void FindDialog1Find(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    // The search is given the current selection, which selectFound sets to the previous match, so
    // repeated presses go on from the last hit.
    const auto found = findNext(memo.snapshot(), memo.selStart(), memo.selLength(), FindDialog1(form).findText());
    if (!found) {
        notFound(form);
        return;
    }
    selectFound(form, *found);
}

void ReplaceDialog1Find(TAppForm& form)
{
    // Copies the replace dialog's find text into the find dialog, creating that dialog unshown if
    // needed, so the search runs through FindDialog1Find; the find dialog opens on that text
    // afterwards.
    FindDialog1(form).setFindText(ReplaceDialog1(form).findText());
    FindDialog1Find(form);
}

void ReplaceDialog1Replace(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    const TReplaceDialog& dialog = ReplaceDialog1(form);
    const QString replacement = dialog.replaceText();
    const auto step = replaceNext(memo.snapshot(), memo.selStart(), memo.selLength(), dialog.findText(), replacement);
    if (!step) {
        notFound(form);
        return;
    }
    // The match is selected first so that replaceSelection overwrites exactly it; the caret then
    // goes to caretAfter with nothing selected, which is where the next call starts from.
    selectFound(form, step->found);
    memo.replaceSelection(replacement);
    memo.setSelection(step->caretAfter, 0);
}
} // namespace ql
