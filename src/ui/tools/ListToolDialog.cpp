/*
 * Builds a dialog for a list tool from the tool's command description and runs the tool on the
 * window's document. addRows makes one widget per parameter and sorts the widgets into value
 * edits, the other-list source, a one-of choice group and ticks. arguments() walks the description
 * again and turns the widgets back into a command line. run() passes that command line to
 * runListCommand and closes the dialog only when the command ran to the end. runListCommand sets
 * up the reader for the other list and runs runListTool on the document. It runs either through a
 * ToolRun tied to the dialog or directly on the window's runner.
 */
#include "ui/tools/ListToolDialog.h"
#include "ui/tools/ToolRun.h"
#include "core/ListTools.h"
#include "platform/DocumentFile.h"
#include "ui/widgets/DialogLook.h"
#include "ui/window/AppForm.h"
#include "ui/window/Prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace ql {

CommandRunner::Outcome runListCommand(TAppForm& form, QWidget* window, const QString& tool, const QStringList& args,
                                   std::function<QString(const QString& file)> otherList)
{
    // A recipe replays the step from its command line, so a list taken from the clipboard,
    // which no command line can name, leaves the run out of a recording.
    if (!otherList)
        form.runner().setNextStep(QStringList{tool} + args);
    // With no reader given, the other list is read from the named file in the window's ANSI code
    // page.
    if (!otherList) {
        const CodePage ansi = form.ansiCodePage();
        otherList = [ansi](const QString& file) { return readDocumentFile(file, ansi); };
    }
    const ListToolContext context{form.collator(), form.locale(), std::move(otherList)};
    // Captures the tool, arguments and context by value because the runner calls it later with the
    // document; the arguments are parsed against the tool's description only then.
    const CommandRunner::Command command = [tool, args, context](const QString& document, const Progress& progress) {
        const CommandDescription* description = findCommandDescription(tool);
        Q_ASSERT(description);
        return runListTool(tool, parseArguments(*description, args), document, context, &progress);
    };
    // With a window, the run goes through a ToolRun tied to that window; without one, straight
    // through the window's runner.
    if (window)
        return ToolRun(form.runner(), window).runCommand(command);
    return form.runner().runCommand(command);
}

void setUpListDialog(QDialog* dialog, const QString& title)
{
    dialog->setWindowTitle(title);
    dialog->setFont(tahomaFont(8));
    // Clears the window-type bits before setting Dialog, then asks only for a title and a close
    // button.
    dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void addOkCancel(QDialog* dialog, QBoxLayout* column, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    // OK is the default, so Enter runs the tool; Cancel is not auto-default, so giving it focus
    // does not make Enter cancel.
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

namespace {

// What a row says for a parameter; names not here read as themselves ("--keep-last": "Keep last").
const struct {
    const char* parameter;
    const char* caption;
} kCaptions[] = {
    {"--delimiter", "Delimiter (one character, \"tab\" for a tab):"},
    {"--field", "Field number (from 1):"},
    {"--descending", "Descending"},
    {"--natural", "Natural (digits by their value)"},
    {"--numeric", "Numeric (the number the field starts with)"},
    {"--ignore-case", "Ignore case"},
    {"--ignore-spaces", "Ignore spaces (at the ends, and repeated ones)"},
    {"--keep-last", "Keep the last copy instead of the first"},
    {"--trim", "Ignore blanks at the ends"},
    {"LIST", "Fields (such as 3,1,2 or 2-4 or 5-):"},
    {"DELIMITER", "Split every line at:"},
    {"SEPARATOR", "Join all lines with:"},
};
// The option button for none of a group, by the group's first member.
const struct {
    const char* firstOfGroup;
    const char* caption;
} kNoneCaptions[] = {
    {"--natural", "Alphabetical"},
};

// Table captions first; otherwise the name is cut down, for example option "--max-width" (not a
// flag) gives "Max width:" and positional "WIDTH" gives "Width:". A flag gets no colon.
QString captionOf(const ParameterDescription& p)
{
    for (const auto& c : kCaptions)
        if (p.name == QLatin1String(c.parameter))
            return QString::fromUtf8(c.caption);
    QString derived = p.name.mid(p.isOption() ? 2 : 0).toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!derived.isEmpty())
        derived[0] = derived[0].toUpper();
    return p.type == ParameterType::Flag ? derived : derived + QLatin1Char(':');
}

QString noneCaption(const QString& firstOfGroup)
{
    for (const auto& c : kNoneCaptions)
        if (firstOfGroup == QLatin1String(c.firstOfGroup))
            return QString::fromUtf8(c.caption);
    // Groups not in the table get a plain "None" button.
    return QStringLiteral("None");
}

} // namespace

ListToolDialog::ListToolDialog(TAppForm& form, const QString& tool, const QString& title)
    : QDialog(&form), m_form(form), m_command(*findCommandDescription(tool))
{
    setUpListDialog(this, title);
    addRows();
    selectTextOnEntry(this);
    // Fixes the dialog at its layout's size hint, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ListToolDialog::addRows()
{
    // From the top: the values to type, the other list, the choices, the ticks.
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* source = new QVBoxLayout;
    auto* choices = new QVBoxLayout;
    auto* ticks = new QVBoxLayout;
    // The four sections are stacked in this order whatever order the parameters are described in.
    for (QLayout* part : {static_cast<QLayout*>(form), static_cast<QLayout*>(source), static_cast<QLayout*>(choices),
                          static_cast<QLayout*>(ticks)})
        column->addLayout(part);
    QButtonGroup* group = nullptr;
    // Made in the order they are shown, which is the order Tab goes through them.
    const auto rank = [this](const ParameterDescription* p) {
        if (m_command.oneOf.contains(p->name) && p->type == ParameterType::Flag)
            return 2;
        return p->type == ParameterType::Flag ? 3 : p->type == ParameterType::File ? 1 : 0;
    };
    std::vector<const ParameterDescription*> shown;
    for (const ParameterDescription& p : m_command.parameters)
        shown.push_back(&p);
    // The sort is stable, so parameters keep their described order within each rank: value edits
    // 0, file 1, one-of flags 2, other flags 3.
    std::stable_sort(shown.begin(), shown.end(),
                     [&rank](const ParameterDescription* a, const ParameterDescription* b) { return rank(a) < rank(b); });
    for (const ParameterDescription* shownParameter : shown) {
        const ParameterDescription& p = *shownParameter;
        // The first one-of flag met builds the whole group from oneOf; every later member only
        // reaches the continue.
        if (m_command.oneOf.contains(p.name) && p.type == ParameterType::Flag) {
            if (!group) {
                group = new QButtonGroup(this);
                auto* buttons = new QHBoxLayout;
                choices->addLayout(buttons);
                // At most one may be given: a button for none of them, chosen first.
                if (m_command.oneOfMissing.isEmpty()) {
                    auto* none = new QRadioButton(noneCaption(p.name), this);
                    none->setChecked(true);
                    group->addButton(none);
                    buttons->addWidget(none);
                    // Keyed by the empty name, so arguments(), which looks buttons up by parameter
                    // name, adds no argument when "none" is chosen.
                    m_options[QString()] = none;
                }
                // The buttons follow oneOf's order, not the sorted order.
                for (const QString& member : m_command.oneOf) {
                    auto* b = new QRadioButton(captionOf(*m_command.parameter(member)), this);
                    group->addButton(b);
                    buttons->addWidget(b);
                    m_options[member] = b;
                }
                buttons->addStretch();
            }
            continue;
        }
        switch (p.type) {
        case ParameterType::Flag: {
            auto* t = new QCheckBox(captionOf(p), this);
            ticks->addWidget(t);
            m_ticks[p.name] = t;
            break;
        }
        case ParameterType::File: {
            auto* label = new QLabel(QStringLiteral("The other list:"), this);
            source->addWidget(label);
            auto* fileRow = new QHBoxLayout;
            // The name first: the dialog opens with the caret in it.
            fileEdit = new QLineEdit(p.defaultValue, this);
            fromFile = new QRadioButton(QStringLiteral("From a file:"), this);
            fromFile->setChecked(true);
            fileEdit->setMinimumWidth(220);
            browseButton = new QPushButton(QStringLiteral("Browse..."), this);
            browseButton->setAutoDefault(false);
            fileRow->addWidget(fromFile);
            fileRow->addWidget(fileEdit, 1);
            fileRow->addWidget(browseButton);
            source->addLayout(fileRow);
            fromClipboard = new QRadioButton(QStringLiteral("From the clipboard"), this);
            source->addWidget(fromClipboard);
            auto* sources = new QButtonGroup(this);
            sources->addButton(fromFile);
            sources->addButton(fromClipboard);
            // Choosing the clipboard disables the file name and Browse; choosing the file enables
            // them again.
            connect(fromFile, &QRadioButton::toggled, this, [this](bool on) {
                fileEdit->setEnabled(on);
                browseButton->setEnabled(on);
            });
            connect(browseButton, &QPushButton::clicked, this, &ListToolDialog::browse);
            break;
        }
        default: {
            auto* e = new QLineEdit(p.defaultValue, this);
            e->setMinimumWidth(160);
            // An option that may be left out: an empty edit leaves it out.
            if (!p.required && p.type == ParameterType::Delimiter)
                e->setPlaceholderText(QStringLiteral("found in the text"));
            // Each edit is registered under its parameter name, and arguments() reads it back from
            // there.
            form->addRow(captionOf(p), e);
            m_edits[p.name] = e;
            break;
        }
        }
    }
    addOkCancel(this, column, okButton, cancelButton);
    connect(okButton, &QPushButton::clicked, this, &ListToolDialog::run);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* ListToolDialog::edit(const QString& parameter) const
{
    const auto it = m_edits.find(parameter);
    return it == m_edits.end() ? nullptr : it->second;
}

QCheckBox* ListToolDialog::tick(const QString& parameter) const
{
    const auto it = m_ticks.find(parameter);
    return it == m_ticks.end() ? nullptr : it->second;
}

QRadioButton* ListToolDialog::option(const QString& parameter) const
{
    const auto it = m_options.find(parameter);
    return it == m_options.end() ? nullptr : it->second;
}

QStringList ListToolDialog::arguments() const
{
    QStringList options;
    QStringList positionals;
    // Walks the parameters in described order; a tick is looked up first, then a choice button,
    // then the file, then an edit.
    for (const ParameterDescription& p : m_command.parameters) {
        if (const QCheckBox* t = tick(p.name)) {
            if (t->isChecked())
                options << p.name;
        } else if (const QRadioButton* b = option(p.name)) {
            if (b->isChecked())
                options << p.name;
        } else if (p.type == ParameterType::File) {
            // With the clipboard chosen an empty name still fills the position; the reader run()
            // supplies ignores the name.
            positionals << (fromFile->isChecked() ? fileEdit->text() : QString());
        } else if (const QLineEdit* e = edit(p.name)) {
            // An optional option with an empty edit is left out, but a required one is passed even
            // when empty; for example, "--delimiter" with "," and LIST with "3,1" give
            // "--delimiter , 3,1".
            if (!p.isOption())
                positionals << e->text();
            else if (p.required || !e->text().isEmpty())
                options << p.name << e->text();
        }
    }
    // Positionals after the options: a positional that starts with "--" stays a positional.
    return options + positionals;
}

void ListToolDialog::browse()
{
    FileDialogRequest request;
    request.fileName = fileEdit->text();
    request.filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
    request.owner = this;
    // A cancelled file prompt leaves the typed name unchanged.
    if (const std::optional<QString> path = m_form.prompts().openFileName(request))
        fileEdit->setText(*path);
}

void ListToolDialog::run()
{
    std::function<QString(const QString&)> otherList;
    if (fromClipboard && fromClipboard->isChecked())
        otherList = [clipboard = QGuiApplication::clipboard()->text()](const QString&) { return clipboard; };
    // On any other outcome the dialog stays open with its values, so the user can correct them and
    // try again.
    if (CommandRunner::ranToEnd(runListCommand(m_form, this, m_command.name, arguments(), std::move(otherList))))
        accept();
}

} // namespace ql
