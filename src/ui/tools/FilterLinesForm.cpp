/*
 * TwoOptionFilterWindow lays out a fixed window that deletes itself when closed, with two radio
 * options, an edit after each and a Filter Lines button. Each subclass supplies the captions, two
 * step names and filter(), which builds the command from the checked option and its edit.
 * Button1Click records the chosen step name and edit text as the next step, runs filter() on the
 * runner with plain replacement, and closes the window only when the change was applied. TFilter
 * filters on unwanted or wanted text, TFilterCharacter on unwanted or wanted characters, and
 * TFilterUsingLength on a length bound; the last one also adds arrows and unit labels.
 */
#include "ui/tools/FilterLinesForm.h"
#include "core/LineFilters.h"
#include "core/Strings.h"
#include "ui/widgets/DialogLook.h"
#include "ui/widgets/UpDown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace ql {

TwoOptionFilterWindow::TwoOptionFilterWindow(CommandRunner& runner, const Look& look, QWidget* parent)
    : QWidget(parent), m_run(runner, this), m_firstStep(look.firstStep), m_secondStep(look.secondStep)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setUpFixedWindow(this, look.caption, look.clientSize);
    const int w = look.clientSize.width();
    const int h = look.clientSize.height();
    const int rowHeight = 28;
    RadioButton1 = new QRadioButton(look.firstOption, this);
    RadioButton2 = new QRadioButton(look.secondOption, this);
    // The edits start after the wider option.
    const int optionWidth = std::max(RadioButton1->sizeHint().width(), RadioButton2->sizeHint().width());
    const int editX = 8 + optionWidth + 6;
    // An editWidth of 0, as in TFilter and TFilterCharacter, stretches the edit to 8 pixels from
    // the right edge. Example: w = 340 and optionWidth = 100 give editX = 114 and a width of 340 -
    // 8 - 114 = 218.
    const int editWidth = look.editWidth > 0 ? look.editWidth : w - 8 - editX;
    auto row = [&](QRadioButton* option, QLineEdit*& edit, int y) {
        // Each option is centred vertically on its edit's row.
        option->setGeometry(8, y + (look.editHeight - option->sizeHint().height()) / 2, optionWidth,
                            option->sizeHint().height());
        edit = new QLineEdit(this);
        edit->setGeometry(editX, y, editWidth, look.editHeight);
    };
    row(RadioButton1, Edit1, 10);
    // The second row starts 28 pixels below the first, plus any edit height above 21. With
    // editHeight 24 it sits at y = 10 + 28 + 3 = 41.
    row(RadioButton2, Edit2, 10 + rowHeight + (look.editHeight - 21));
    RadioButton1->setChecked(true);
    // Only Edit2 starts silver, to match RadioButton1 being checked. Only TFilter's click handlers
    // change which edit is enabled and silver.
    setSilverBackground(Edit2, true);
    Button1 = new QPushButton(QStringLiteral("Filter Lines"), this);
    Button1->setGeometry(w - 8 - 96, h - 8 - 25, 96, 25);
    connect(Button1, &QPushButton::clicked, this, &TwoOptionFilterWindow::Button1Click);
    selectTextOnEntry(this);
}

void TwoOptionFilterWindow::Button1Click()
{
    // A length that is no integer shows the error and keeps the window and the document; on
    // an empty document nothing happens and the window stays open.
    const QPointer<TwoOptionFilterWindow> alive(this);
    const bool first = RadioButton1->isChecked();
    // The step names are Latin-1 C strings, so they are converted with fromLatin1.
    m_run.setNextStep({QString::fromLatin1(first ? m_firstStep : m_secondStep), (first ? Edit1 : Edit2)->text()});
    // alive is checked after the run because the window may have been destroyed while the run was
    // going.
    if (m_run.runCommand(filter(), CommandRunner::Replacement::Plain) == CommandRunner::Outcome::Applied
        && alive)
        close();
}

TFilter::TFilter(CommandRunner& runner, QWidget* parent)
    : TwoOptionFilterWindow(runner,
                            {QStringLiteral("Filter Lines"), QSize(340, 99), QStringLiteral("Unwanted Text:"),
                             QStringLiteral("Wanted Text:"), 0, 21, "filter-unwanted-text", "filter-wanted-text"},
                            parent)
{
    connect(RadioButton1, &QRadioButton::clicked, this, &TFilter::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFilter::RadioButton2Click);
}

void TFilter::RadioButton1Click()
{
    Edit1->setEnabled(true);
    setSilverBackground(Edit1, false);
    Edit2->setEnabled(false);
    setSilverBackground(Edit2, true);
}

void TFilter::RadioButton2Click()
{
    Edit2->setEnabled(true);
    setSilverBackground(Edit2, false);
    Edit1->setEnabled(false);
    setSilverBackground(Edit1, true);
}

CommandRunner::Command TFilter::filter() const
{
    const bool unwanted = RadioButton1->isChecked();
    const QString text = unwanted ? Edit1->text() : Edit2->text();
    // The option and text are captured by value, so the command never touches the widgets while it
    // runs.
    return [unwanted, text](const QString& document, const Progress& progress) {
        return unwanted ? FilterUnwantedText(document, text, &progress) : FilterWantedText(document, text, &progress);
    };
}

TFilterCharacter::TFilterCharacter(CommandRunner& runner, QWidget* parent)
    : TwoOptionFilterWindow(runner,
                            {QStringLiteral("FilterCharacter"), QSize(344, 101),
                             QStringLiteral("Unwanted Characters:"), QStringLiteral("Wanted Characters:"),
                             0, 21, "filter-unwanted-chars", "filter-wanted-chars"},
                            parent)
{
}

CommandRunner::Command TFilterCharacter::filter() const
{
    const bool unwanted = RadioButton1->isChecked();
    const QString chars = unwanted ? Edit1->text() : Edit2->text();
    return [unwanted, chars](const QString& document, const Progress& progress) {
        return unwanted ? FilterUnwantedCharacters(document, chars, &progress)
                        : FilterWantedCharacters(document, chars, &progress);
    };
}

TFilterUsingLength::TFilterUsingLength(CommandRunner& runner, QWidget* parent)
    : TwoOptionFilterWindow(runner,
                            {QStringLiteral("FilterUsingLength"), QSize(288, 99), QStringLiteral("More Than"),
                             QStringLiteral("No More Than"), 56, 24, "filter-more-than", "filter-no-more-than"},
                            parent)
{
    // Both edits are plain white here, Tahoma 10 pt, with arrows and a unit label after them.
    const QFont editFont = tahomaFont(10);
    // Each edit gets UpDown arrows at its right edge and a "Characters" label 24 pixels past that
    // edge.
    auto extend = [&](QLineEdit* edit, UpDown*& arrows, QLabel*& label) {
        setSilverBackground(edit, false);
        edit->setFont(editFont);
        edit->setText(QStringLiteral("10"));
        const QRect g = edit->geometry();
        arrows = new UpDown(-32767, 32767, 1, this);
        arrows->setGeometry(g.right() + 1, g.top(), 16, g.height());
        label = new QLabel(QStringLiteral("Characters"), this);
        label->setGeometry(g.right() + 24, g.top() + 4, 80, 16);
        // Only clicks on the arrows copy their position into the edit. Typing in the edit does not
        // move the arrows, so filter() reads the edits.
        connect(arrows, &UpDown::clicked, this, [edit, arrows] { edit->setText(IntToStr(arrows->position())); });
    };
    extend(Edit1, UpDown1, Label1);
    extend(Edit2, UpDown2, Label2);
}

CommandRunner::Command TFilterUsingLength::filter() const
{
    // The edits' texts count, not the arrows.
    const bool moreThan = RadioButton1->isChecked();
    const QString number = moreThan ? Edit1->text() : Edit2->text();
    return [moreThan, number](const QString& document, const Progress& progress) {
        return moreThan ? FilterMoreThan(document, number, &progress) : FilterNoMoreThan(document, number, &progress);
    };
}

} // namespace ql
