// The RECIPES menu: recording, saving, editing and running recipes, in the window and on files.
// A recipe runs through the very commands of quillory-text (cli/Chain), as one run of the
// window's runner: one progress bar, one undo step, Cancel leaves the document as it was.
#include "ui/commands/RecipeHandlers.h"
#include "cli/Chain.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Recipe.h"
#include "platform/FileAccess.h"
#include "platform/IniFile.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/Handlers.h"
#include "ui/commands/RecipesMenu.h"
#include "ui/commands/RecipeRecorder.h"
#include "ui/tools/RecipeDialogs.h"
#include "ui/window/AppForm.h"
#include "ui/window/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

namespace ql {

namespace {

// Used by every recipe file dialog here: open, save and run.
const QString kRecipeFilter = QStringLiteral("Recipes (*.recipe);;Text Files (*.txt);;All Files (*)");
// The settings section holding the keys Recent1 to Recent10.
const QString kRecentSection = QStringLiteral("Recipes");
constexpr int kRecentCount = 10;

// i is zero-based and the key one-based: i = 0 gives Recent1, i = 9 gives Recent10.
QString recentKey(int i) { return QStringLiteral("Recent%1").arg(i + 1); }

// Brings the panel and the Record item in line with the recorder after each toggle; when either
// cannot be found, that part is skipped.
void showRecording(TAppForm& form)
{
    const bool on = form.recipes().recorder.recording();
    if (QLabel* panel = form.recipes().recordingPanel)
        panel->setVisible(on);
    if (QAction* item = form.menuAction(QStringLiteral("RecordRecipe1")))
        item->setText(on ? QStringLiteral("Stop &Recording") : QStringLiteral("&Record"));
}

// Rebuilds a recipe line from a parsed step. A step's locale goes first as --locale NAME, so a
// file's step keeps its locale when its lines are recorded or saved.
QString stepLine(const RecipeStep& step)
{
    QStringList words;
    if (!step.localeName.isEmpty())
        words << QStringLiteral("--locale") << step.localeName;
    words << step.command << step.arguments;
    return recipeLine(words);
}

// In one write of the settings: each write waits for the disk, on the window's thread.
void rememberRecent(TAppForm& form, const QString& path)
{
    // Moves path to the front and drops its older place: with recent a, b, c, running b gives b,
    // a, c. When path already leads, the list is unchanged and nothing is written.
    const QStringList before = recentRecipes(form);
    QStringList recent = before;
    recent.removeAll(path);
    recent.prepend(path);
    if (recent == before)
        return;
    std::vector<std::pair<QString, QString>> keys;
    // All ten keys are written. value(i) past the end gives an empty string, which clears a slot
    // left over, and an eleventh path is dropped.
    for (int i = 0; i < kRecentCount; ++i)
        keys.emplace_back(recentKey(i), recent.value(i));
    form.Ini().WriteStrings(kRecentSection, keys);
}

// The recipe of the window, or one chosen from a file when it has none.
QStringList windowRecipe(TAppForm& form)
{
    // When the window has no recipe, the file chosen becomes the window's recipe, so the next call
    // skips the dialog. Cancel gives an empty list. A bad file throws from readRecipeFile before
    // setLines, leaving the recipe empty.
    RecipeRecorder& recorder = form.recipes().recorder;
    if (recorder.lines().isEmpty()) {
        WindowRecipes& state = form.recipes();
        const auto chosen = form.prompts().openFileName(
            {state.recipeName, kRecipeFilter, QStringLiteral("recipe"), QStringLiteral("Open Recipe")});
        if (!chosen)
            return {};
        state.recipeName = *chosen;
        QStringList lines;
        for (const RecipeStep& step : readRecipeFile(*chosen))
            lines << stepLine(step);
        recorder.setLines(lines);
    }
    return recorder.lines();
}

void runRecipeFile(TAppForm& form, const QString& path)
{
    // Parsing comes first: a bad file throws before it is remembered or run.
    const std::vector<RecipeStep> steps = readRecipeFile(path);
    rememberRecent(form, path);
    QStringList lines;
    for (const RecipeStep& step : steps)
        lines << stepLine(step);
    RecipeRecorder& recorder = form.recipes().recorder;
    // While recording, the recording stays the window's recipe and the file's lines are added only
    // when the run was applied. Otherwise the file's lines replace the recipe before it runs, and
    // they stay even if the run is cancelled or refused.
    const bool recording = recorder.recording();
    if (!recording)
        recorder.setLines(lines);
    if (runRecipe(form, steps) == CommandRunner::Outcome::Applied && recording)
        recorder.append(lines);
}

void recentClick(TAppForm& form, int i)
{
    // value(i) gives an empty string when the list is shorter than i + 1, and the click then does
    // nothing.
    const QString path = recentRecipes(form).value(i);
    if (!path.isEmpty())
        runRecipeFile(form, path);
}
} // namespace

void attachRecipes(TAppForm& form)
{
    // The panel is made with the status bar as its parent and starts hidden, as a new recorder is
    // not recording.
    auto* panel = new QLabel(QStringLiteral("Recording"), form.statusBar());
    panel->setObjectName(QStringLiteral("RecordingPanel"));
    panel->setVisible(false);
    form.statusBar()->addPermanentWidget(panel);
    form.recipes().recordingPanel = panel;
    // Every step the runner reports goes to the recorder, which ignores it unless it is recording.
    form.runner().setStepObserver([&form](const QStringList& step) { form.recipes().recorder.changed(step); });
}

QStringList recentRecipes(TAppForm& form)
{
    QStringList recent;
    for (int i = 0; i < kRecentCount; ++i) {
        // Empty keys and repeats are skipped, so the list can hold fewer than ten paths and never
        // holds a path twice.
        const QString path = form.Ini().ReadString(kRecentSection, recentKey(i));
        if (!path.isEmpty() && !recent.contains(path))
            recent << path;
    }
    return recent;
}

std::vector<RecipeStep> readRecipeFile(const QString& path)
{
    const QByteArray bytes = readRegularFile(path);
    try {
        return parseRecipe(bytes);
    } catch (const RecipeError& e) {
        // Only RecipeError is rewrapped here; a failure of readRegularFile, outside the try,
        // leaves this function as it was thrown.
        throw Error(QStringLiteral("%1:%2: %3").arg(path, QString::number(e.line()), e.reason()));
    }
}

std::vector<RecipeStep> recipeFromLines(const QStringList& lines)
{
    // The lines are joined with newlines into UTF-8, so the window's lines parse just as a file's
    // bytes do; a RecipeError from here names no path.
    return parseRecipe(lines.join(QLatin1Char('\n')).toUtf8());
}

std::vector<cli::ChainStep> windowChain(TAppForm& form, const std::vector<RecipeStep>& steps)
{
    return cli::chainOf(steps, form.locale(), [](int line) { return QStringLiteral("Step %1").arg(line); });
}

CommandRunner::Outcome runRecipe(TAppForm& form, const std::vector<RecipeStep>& steps)
{
    const std::vector<cli::ChainStep> chain = windowChain(form, steps);
    // Only the first step's input kind decides whether the document's line breaks are normalized
    // before the chain runs.
    const bool readsDocument = chain.front().command->input == cli::CliCommand::Input::Document;
    return form.runner().runCommand(
        [&chain, readsDocument](const QString& document, const Progress& progress) {
            // The first step reads the document as quillory-text reads a file.
            cli::ChainOutcome outcome = cli::runChain(chain, readsDocument ? normalizeLineBreaks(document) : document,
                                                      progress, [&document] { return document; });
            // A refusal takes the steps before it back: only its own message is left to say.
            if (outcome.refused)
                return CommandResult::refusal(outcome.messages.value(outcome.messages.size() - 1));
            // On success the messages of every step are kept, one per line.
            return CommandResult::replaced(std::move(outcome.text), outcome.messages.join(QLatin1Char('\n')));
        },
        CommandRunner::Replacement::Plain);
}

namespace handler {

void RecipesMenuPopup(TAppForm& form)
{
    // Runs as the menu opens, so the items show the list the settings hold at that moment.
    const QStringList recent = recentRecipes(form);
    for (int i = 0; i < kRecentCount; ++i) {
        if (QAction* item = form.menuAction(QStringLiteral("RecentRecipe%1").arg(i + 1))) {
            item->setVisible(i < recent.size());
            // Items past the list are hidden. The accelerator is (i + 1) % 10, so the tenth item
            // takes &0.
            item->setText(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(recent.value(i)));
        }
    }
    // The line before the recent items shows only when there is at least one.
    if (auto* line = form.findChild<QAction*>(QStringLiteral("RecentRecipesLine")))
        line->setVisible(!recent.isEmpty());
}

void RecordRecipe1Click(TAppForm& form)
{
    RecipeRecorder& recorder = form.recipes().recorder;
    // One item toggles the recorder; showRecording then updates the panel and the item's text.
    if (recorder.recording())
        recorder.stop();
    else
        recorder.start();
    showRecording(form);
}

void SaveRecipeAs1Click(TAppForm& form)
{
    const QStringList lines = form.recipes().recorder.lines();
    // An empty recipe is refused with a message before any dialog opens.
    if (lines.isEmpty()) {
        form.ShowMessage(QStringLiteral("The recipe has no step yet: record one or run a recipe first"));
        return;
    }
    WindowRecipes& state = form.recipes();
    const auto chosen = form.prompts().saveFileName(
        {state.recipeName, kRecipeFilter, QStringLiteral("recipe"), QStringLiteral("Save Recipe As")});
    if (!chosen)
        return;
    state.recipeName = *chosen;
    // The lines are joined with newlines, end with a final newline and are written as UTF-8. A
    // failed write throws with the writer's reason, after recipeName has already taken the new
    // path.
    const WriteOutcome written = writeFileContent(*chosen, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!written.ok)
        throw Error(cannotCreateFileMessage(*chosen, written.reason));
}

void RunRecipe1Click(TAppForm& form)
{
    WindowRecipes& state = form.recipes();
    const auto chosen = form.prompts().openFileName(
        {state.recipeName, kRecipeFilter, QStringLiteral("recipe"), QStringLiteral("Run Recipe")});
    if (!chosen)
        return;
    // The path chosen becomes the start of the next recipe dialog, even when the file then fails
    // to parse.
    state.recipeName = *chosen;
    runRecipeFile(form, *chosen);
}

void EditRecipe1Click(TAppForm& form)
{
    // The editor starts from the current lines and only Accept replaces them, so Cancel keeps the
    // recipe; whether recording is on is left untouched.
    TRecipeEditor editor(form.recipes().recorder.lines(), &form);
    if (editor.exec() == QDialog::Accepted)
        form.recipes().recorder.setLines(editor.lines());
}

void RunRecipeOnFiles1Click(TAppForm& form)
{
    // May open a file dialog and load a recipe when the window has none; an empty result means the
    // dialog was cancelled.
    const QStringList lines = windowRecipe(form);
    if (lines.isEmpty())
        return;
    // The lines are parsed again into steps, so a line that does not parse throws RecipeError
    // here, before the batch window opens.
    TRecipeFiles batch(form, recipeFromLines(lines), &form);
    batch.exec();
}

// Each recent item passes its zero-based slot: RecentRecipe1 reads Recent1 and RecentRecipe10
// reads Recent10.
void RecentRecipe1Click(TAppForm& form) { recentClick(form, 0); }

void RecentRecipe2Click(TAppForm& form) { recentClick(form, 1); }

void RecentRecipe3Click(TAppForm& form) { recentClick(form, 2); }

void RecentRecipe4Click(TAppForm& form) { recentClick(form, 3); }

void RecentRecipe5Click(TAppForm& form) { recentClick(form, 4); }

void RecentRecipe6Click(TAppForm& form) { recentClick(form, 5); }

void RecentRecipe7Click(TAppForm& form) { recentClick(form, 6); }

void RecentRecipe8Click(TAppForm& form) { recentClick(form, 7); }

void RecentRecipe9Click(TAppForm& form) { recentClick(form, 8); }

void RecentRecipe10Click(TAppForm& form) { recentClick(form, 9); }

} // namespace handler

} // namespace ql
