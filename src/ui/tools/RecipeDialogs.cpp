/*
 * Two recipe dialogs. TRecipeEditor keeps the steps as items of a list widget, and the line edit
 * mirrors the selected item; changes to the steps end in refresh, which checks every line again
 * with recipeLineProblem and enables OK only when all lines pass. TRecipeFiles collects file paths
 * without duplicates, and run hands runOn to its ToolRun. runOn fills a summary table with one row
 * per file and updates each row from the worker through onWindowThread. When the run is stopped,
 * it marks every row not yet reached as stopped.
 */
#include "ui/tools/RecipeDialogs.h"
#include "cli/Chain.h"
#include "core/Error.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/RecipeHandlers.h"
#include "ui/window/AppForm.h"
#include "ui/window/Prompts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ql {

QString recipeLineProblem(const QString& line)
{
    // Only Error is caught here, so a failed split and a refused step both come back as that
    // error's text; any other exception goes on to the caller.
    try {
        const QStringList words = splitShellWords(line);
        // A line that splits into no words, such as an empty one, gets its own message rather than
        // being passed to recipeStep.
        if (words.isEmpty())
            return QStringLiteral("No command given");
        recipeStep(words, 1);
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

// ---- Edit Recipe ---------------------------------------------------------------------------

TRecipeEditor::TRecipeEditor(const QStringList& lines, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Edit Recipe"));
    resize(560, 360);
    // The list items are the only copy of the steps; lines() reads them back in the same order.
    Steps = new QListWidget(this);
    Steps->addItems(lines);
    StepEdit = new QLineEdit(this);
    Problem = new QLabel(this);
    Problem->setWordWrap(true);
    Problem->setStyleSheet(QStringLiteral("color: #b00000"));
    AddButton = new QPushButton(QStringLiteral("&Add"), this);
    UpButton = new QPushButton(QStringLiteral("&Up"), this);
    DownButton = new QPushButton(QStringLiteral("Do&wn"), this);
    DeleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {AddButton, UpButton, DownButton, DeleteButton})
        side->addWidget(b);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Steps);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Step (a quillory-text command line):"), this));
    layout->addWidget(StepEdit);
    layout->addWidget(Problem);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Steps, &QListWidget::currentRowChanged, this, &TRecipeEditor::showSelected);
    // textEdited fires only for typing, not for the setText in showSelected, so choosing another
    // step never writes its text back into an item.
    connect(StepEdit, &QLineEdit::textEdited, this, &TRecipeEditor::stepEdited);
    connect(UpButton, &QPushButton::clicked, this, [this] { move(-1); });
    connect(DownButton, &QPushButton::clicked, this, [this] { move(1); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        // Delete is disabled by refresh when no row is current.
        delete Steps->takeItem(Steps->currentRow());
        refresh();
    });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        // The new step goes right after the current one and is empty, so it fails the check ("No
        // command given") and OK stays disabled until a command is typed into it.
        Steps->insertItem(Steps->currentRow() + 1, QString());
        Steps->setCurrentRow(Steps->currentRow() + 1);
        StepEdit->setFocus();
        refresh();
    });
    // Selecting the first row fills StepEdit through showSelected.
    if (Steps->count() > 0)
        Steps->setCurrentRow(0);
    refresh();
}

QStringList TRecipeEditor::lines() const
{
    QStringList lines;
    for (int i = 0; i < Steps->count(); ++i)
        lines << Steps->item(i)->text();
    return lines;
}

void TRecipeEditor::showSelected()
{
    const QListWidgetItem* item = Steps->currentItem();
    // With nothing selected, the edit is cleared and disabled, so typing cannot reach an item.
    StepEdit->setEnabled(item != nullptr);
    StepEdit->setText(item ? item->text() : QString());
    refresh();
}

void TRecipeEditor::stepEdited(const QString& text)
{
    // Writing every keystroke into the selected item keeps lines() and the checks in step with
    // what is typed.
    if (QListWidgetItem* item = Steps->currentItem())
        item->setText(text);
    refresh();
}

// by is -1 for Up and +1 for Down; a move past either end returns unchanged, e.g. row 0 with by -1
// gives to -1.
void TRecipeEditor::move(int by)
{
    const int row = Steps->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= Steps->count())
        return;
    // The item is taken out and inserted again at the target row, then selected again so the edit
    // keeps showing the same step.
    Steps->insertItem(to, Steps->takeItem(row));
    Steps->setCurrentRow(to);
}

// Every step checked: a bad one is marked in the list, the selected one's problem shown,
// and OK waits until all are good.
void TRecipeEditor::refresh()
{
    bool allGood = true;
    for (int i = 0; i < Steps->count(); ++i) {
        QListWidgetItem* item = Steps->item(i);
        // The problem is stored as the item's tooltip, so each line is checked once and the label
        // below reads it back from there.
        const QString problem = recipeLineProblem(item->text());
        // The same red as the Problem label (#b00000).
        item->setForeground(problem.isEmpty() ? palette().text() : QBrush(QColor(0xb0, 0, 0)));
        item->setToolTip(problem);
        allGood = allGood && problem.isEmpty();
    }
    const QListWidgetItem* current = Steps->currentItem();
    Problem->setText(current ? current->toolTip() : QString());
    const int row = Steps->currentRow();
    // With 3 steps and row 2 current, Up is enabled and Down is not, since row + 1 equals the
    // count.
    UpButton->setEnabled(row > 0);
    DownButton->setEnabled(row >= 0 && row + 1 < Steps->count());
    DeleteButton->setEnabled(row >= 0);
    OkButton->setEnabled(allGood);
}

// ---- Run Recipe on Files -------------------------------------------------------------------

namespace {
enum Column { FileColumn, BeforeColumn, AfterColumn, ResultColumn };
}

// m_run is tied to this dialog, so closing the dialog during a run stops the run instead of
// closing at once.
TRecipeFiles::TRecipeFiles(TAppForm& form, std::vector<RecipeStep> steps, QWidget* parent)
    : QDialog(parent), m_form(form), m_steps(std::move(steps)), m_run(form.runner(), this)
{
    setWindowTitle(QStringLiteral("Run Recipe on Files"));
    resize(640, 440);
    Files = new QListWidget(this);
    AddButton = new QPushButton(QStringLiteral("&Add Files..."), this);
    RemoveButton = new QPushButton(QStringLiteral("&Remove"), this);
    BackupSuffix = new QLineEdit(this);
    BackupSuffix->setPlaceholderText(QStringLiteral("none"));
    RunButton = new QPushButton(QStringLiteral("R&un"), this);
    // The table has no rows until a run fills them.
    Summary = new QTableWidget(0, 4, this);
    Summary->setHorizontalHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Lines before"), QStringLiteral("Lines after"), QStringLiteral("Result")});
    Summary->horizontalHeader()->setStretchLastSection(true);
    Summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    CloseButton = close->button(QDialogButtonBox::Close);
    // Close stops a run going, and the window closes once it is over.
    m_run.setStopButton(CloseButton);

    auto* side = new QVBoxLayout;
    side->addWidget(AddButton);
    side->addWidget(RemoveButton);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Files);
    top->addLayout(side);
    auto* backup = new QHBoxLayout;
    backup->addWidget(new QLabel(QStringLiteral("Backup suffix (the old file is kept as FILE + suffix):"), this));
    backup->addWidget(BackupSuffix);
    backup->addWidget(RunButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(backup);
    layout->addWidget(Summary);
    layout->addWidget(close);

    // Close goes through QWidget::close, so the close event reaches the ToolRun filter, which
    // holds it while a run goes.
    connect(close, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(AddButton, &QPushButton::clicked, this, [this] {
        const QStringList chosen = m_form.prompts().openFileNames(
            {QString(), QStringLiteral("Text Files (*.txt);;All Files (*)"), QString(), QStringLiteral("Add Files"), this});
        // New picks are appended and then deduplicated by setFiles, so a file chosen twice is
        // listed once; an empty choice leaves the list as it was.
        setFiles(files() + chosen);
    });
    connect(RemoveButton, &QPushButton::clicked, this, [this] { delete Files->takeItem(Files->currentRow()); });
    connect(RunButton, &QPushButton::clicked, this, &TRecipeFiles::run);
}

// removeDuplicates keeps the first occurrence in order, e.g. {a, b, a} becomes {a, b}; the
// comparison is on the exact text, so one file spelled two ways stays twice.
void TRecipeFiles::setFiles(const QStringList& files)
{
    Files->clear();
    QStringList unique = files;
    unique.removeDuplicates();
    Files->addItems(unique);
}

QStringList TRecipeFiles::files() const
{
    QStringList files;
    for (int i = 0; i < Files->count(); ++i)
        files << Files->item(i)->text();
    return files;
}

void TRecipeFiles::run()
{
    // Paths and suffix are read on the window thread before the run starts; an empty list starts
    // nothing.
    const QStringList paths = files();
    const QString suffix = BackupSuffix->text();
    if (paths.isEmpty())
        return;
    m_run.run([&] { runOn(paths, suffix); });
}

void TRecipeFiles::runOn(const QStringList& paths, const QString& suffix)
{
    // This is checked before any file is touched; the throw ends the steps inside ToolRun::run's
    // guard.
    if (suffix.contains(QLatin1Char('/')))
        throw Error(QStringLiteral("The backup suffix cannot hold \"/\""));
    // The chain and the code page are worked out once, and every file uses the same ones.
    const std::vector<cli::ChainStep> chain = windowChain(m_form, m_steps);
    const CodePage ansi = m_form.ansiCodePage();

    Summary->setRowCount(int(paths.size()));
    const auto setRow = [this](int row, const QString& file, const QString& before, const QString& after,
                               const QString& result) {
        const QString texts[] = {file, before, after, result};
        for (int c = 0; c < 4; ++c)
            Summary->setItem(row, c, new QTableWidgetItem(texts[c]));
    };
    // Every row starts as "waiting", so after a stop the table shows which files were never
    // reached.
    for (int i = 0; i < paths.size(); ++i)
        setRow(i, paths[i], QString(), QString(), QStringLiteral("waiting"));

    int done = 0;
    try {
        m_run.runWork([&](const Progress& progress) {
            const qint64 n = paths.size();
            for (int i = 0; i < paths.size(); ++i) {
                // Each file gets 1000 progress units, starting at i*1000 out of n*1000; with 4
                // files, the third (i = 2) covers 2000 to 3000 of 4000, that is 50% to 75%.
                const Progress share(progress, i * qint64(1000), 1000, n * 1000);
                const cli::FileOutcome file = cli::runOnFile(chain, paths[i], suffix, std::nullopt, ansi, share);
                // Table widgets are touched only on the window thread, and the worker waits there,
                // so the reference to file stays valid.
                m_run.onWindowThread([&] {
                    using Kind = cli::FileOutcome::Kind;
                    // A failed file still shows its line count when it was read before failing;
                    // lines after are shown only for a written file.
                    const bool read = file.kind != Kind::Failed || file.linesBefore > 0;
                    setRow(i, paths[i], read ? QString::number(file.linesBefore) : QString(),
                           file.kind == Kind::Written ? QString::number(file.linesAfter) : QString(),
                           file.kind == Kind::Written   ? QStringLiteral("written")
                           : file.kind == Kind::Refused ? QStringLiteral("left unchanged: ") + file.message
                                                        : file.message);
                });
                // done counts only finished files, so a file stopped partway is marked stopped
                // below as well.
                done = i + 1;
            }
        });
    } catch (const Cancelled&) {
        // Only Cancelled is caught here, so the table is completed; any other error leaves the
        // loop and goes on to the run's guard.
        for (int i = done; i < paths.size(); ++i)
            setRow(i, paths[i], QString(), QString(), QStringLiteral("stopped: left as it was"));
    }
    Summary->resizeColumnsToContents();
}

} // namespace ql
