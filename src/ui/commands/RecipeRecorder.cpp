/*
 * Decides how each menu command takes part in a recipe recording, and keeps the recorded lines.
 * Three tables sort the handlers: kSteps gives a fixed command line, kDialogSteps leaves the step
 * to the command's dialog, and kNotRecorded gives a reason. recordingOf searches them in that
 * order, and a handler found in none is Unlisted. recipeStepOf turns a kSteps row into words,
 * adding the ticked alphabet, and gives nothing for a row-reading step under word wrap. Words
 * reaching changed are appended as a recipe line only while recording.
 */
#include "ui/commands/RecipeRecorder.h"
#include "ui/window/WindowState.h"
#include "core/Recipe.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/FileMenu.h"
#include "ui/commands/FunMenu.h"
#include "ui/commands/HelpMenu.h"
#include "ui/commands/InsertMenu.h"
#include "ui/commands/ListsMenu.h"
#include "ui/commands/OptionsMenu.h"
#include "ui/commands/RecipesMenu.h"
#include "ui/commands/TextMenu.h"
#include "ui/commands/ToolsMenu.h"
#include "ui/commands/ViewMenu.h"
#include "ui/window/AppForm.h"


namespace ql {

// The lines are dropped before the flag is set, so a new recording never carries steps of an
// earlier one or of a recipe loaded through setLines.
void RecipeRecorder::start()
{
    m_lines.clear();
    m_recording = true;
}

// An empty step means no recipe step repeats the change; it is skipped rather than stored as an
// empty line. recipeLine makes the one line for the step's words.
void RecipeRecorder::changed(const QStringList& step)
{
    if (m_recording && !step.isEmpty())
        m_lines << recipeLine(step);
}

// The lines arrive already made, as stepLine in RecipesMenu.cpp makes them, so they are added as
// they are; nothing is added when not recording.
void RecipeRecorder::append(const QStringList& lines)
{
    if (m_recording)
        m_lines << lines;
}

namespace {

// What a step reads of the document when word wrap is on.
enum class Reads { Lines, Rows };

// One row for each fixed-step command. command may hold more than one word, such as "insert-date
// 1", and recipeStepOf splits it at spaces.
struct StepRow {
    MenuHandler id;
    const char* command;
    Reads reads;
    bool alphabet; // the step names the alphabet ticked
};

using namespace handler;
// Short names keep each kSteps row on one line.
constexpr Reads L = Reads::Lines;
constexpr Reads R = Reads::Rows;

// Menu commands that are always the same step.
const StepRow kSteps[] = {
    {rimBoth1Click, "trim-both", L, false},
    {rimLeft1Click, "trim-left", L, false},
    {rimRight1Click, "trim-right", L, false},
    {DeleteEmptyLines1Click, "delete-empty-lines", L, false},
    {rulyEmptyLines1Click, "delete-truly-empty-lines", L, false},
    {DeleteSameLines1Click, "delete-same-lines", L, false},
    {ReverseLines1Click, "reverse-lines", L, false},
    {ReverseLineContents1Click, "reverse-line-contents", L, false},
    {SortLines1Click, "sort-alphabetical", L, false},
    {LineLength1Click, "sort-by-length", L, false},
    {SeparateLines2Click, "separate-lines", R, false},
    {oExistingLines1Click, "number-lines", L, false},
    {ConvertErroneousUTF8toANSI1Click, "repair-utf8", L, false},
    {ConvertTurkishCharstoEnglishChars1Click, "turkish-to-latin", L, false},
    {GenerateEmailList1Click, "email-list", L, false},
    {FindErroneousEmails1Click, "check-emails", R, false},
    {GenerateWordList1Click, "word-list", R, false},
    {HTTPEncode1Click, "http-encode", L, false},
    {All2Click, "uppercase", L, true},
    {EntireDocument1Click, "capitalize", L, true},
    {All1Click, "lowercase", L, true},
    {RandomizeLines1Click, "randomize-lines", R, false},
    {N8Click, "insert-date 1", L, false},
    {N9Click, "insert-date 2", L, false},
    {N10Click, "insert-date 3", L, false},
    {N11Click, "insert-date 4", L, false},
    {N12Click, "insert-date 5", L, false},
    {N13Click, "insert-date 6", L, false},
};

// Menu commands whose dialog or window names the step as it runs.
const MenuHandler kDialogSteps[] = {
    SeparateLines1Click,     // combine-lines SEPARATOR
    oBeginningOfLines1Click, // insert-beginning TEXT
    oEndOfLines1Click,       // insert-end TEXT
    InsertNumbers1Click,     // append-numbers START STOP
    CropLines1Click,         // clip-lines START END
    FilterLines1Click,       // filter-(un)wanted-text TEXT
    FilterLinesbyCharacters1Click, // filter-(un)wanted-chars CHARS
    FilterLinesbyLength1Click,     // filter-more-than / filter-no-more-than N
    // The LISTS menu: each names its quillory-text command line as it runs; a set operation
    // with the clipboard's list is left out, since no command line can name that list.
    SortNatural1Click, SortNaturalDescending1Click, SortNumeric1Click, SortNumericDescending1Click,
    SortByField1Click, DeleteSameLinesOptions1Click, KeepUniqueLines1Click, KeepRepeatedLines1Click,
    CountLines1Click, PatternFilter1Click, LinesAlsoIn1Click, LinesNotIn1Click, AddLinesFrom1Click,
    LinesInOneOnly1Click, KeepColumns1Click, DeleteColumns1Click, ReorderColumns1Click,
    SplitLinesAt1Click, JoinLinesWith1Click,
};

// reason is what recordingOf hands back through its out pointer.
struct NotRecordedRow {
    MenuHandler id;
    const char* reason;
};

// Reasons shared by the many rows that give the same one.
const char* const kNoChange = "changes no text";
const char* const kSelection = "works on the selection, which a recipe does not have";

// Menu commands that no step repeats, on purpose.
const NotRecordedRow kNotRecorded[] = {
    {FileNew1Execute, "starts another document"},
    {FileOpen1Execute, "reads another document"},
    {FileSave1Execute, kNoChange},
    {FileSaveAsItemClick, kNoChange},
    {FilePrintSetup1Execute, kNoChange},
    {FilePrint1Execute, kNoChange},
    {FileExit1Execute, kNoChange},
    {EditUndo1Execute, "takes back an edit; the recording keeps what was recorded"},
    {EditCut1Execute, kSelection},
    {EditPaste1Execute, "inserts the clipboard at the caret"},
    {EditDelete1Execute, kSelection},
    {Find1Click, kNoChange},
    {Replace1Click, "replaces at the caret, one by one or all, from its own window"},
    {AlwaysonTop1Click, kNoChange},
    {FontProperties1Click, kNoChange},
    {BackgroundColor1Click, kNoChange},
    {ANSI1Click, "chooses how the file is written, not its text"},
    {UTF81Click, "chooses how the file is written, not its text"},
    {AddDate1Click, kNoChange},
    {Analyzethetext1Click, kNoChange},
    {CompareTwoTexts1Click, kNoChange},
    {Code1Click, "a recipe file would hold the key in plain text"},
    {Decode1Click, "a recipe file would hold the key in plain text"},
    {Extract1Click, "works from its own window with its own template files"},
    {IDTransformer1Click, "works from its own window with its own list files"},
    {Selected2Click, kSelection},
    {Selected3Click, kSelection},
    {Selected1Click, kSelection},
    {English1Click, "chooses the alphabet; the case steps name it"},
    {Turkish1Click, "chooses the alphabet; the case steps name it"},
    {ImportPictureAsText1Click, "reads a picture file chosen at the time"},
    {Computerwillpresskeys1Click, "types as keys are pressed"},
    {KeyPressSimulator1Click, "types as keys are pressed"},
    {HelpAbout1Execute, kNoChange},
    {RecordRecipe1Click, kNoChange},
    {SaveRecipeAs1Click, kNoChange},
    {RunRecipe1Click, "its steps are recorded as they are"},
    {EditRecipe1Click, kNoChange},
    {RunRecipeOnFiles1Click, kNoChange},
    {RecentRecipe1Click, "its steps are recorded as they are"},
    {RecentRecipe2Click, "its steps are recorded as they are"},
    {RecentRecipe3Click, "its steps are recorded as they are"},
    {RecentRecipe4Click, "its steps are recorded as they are"},
    {RecentRecipe5Click, "its steps are recorded as they are"},
    {RecentRecipe6Click, "its steps are recorded as they are"},
    {RecentRecipe7Click, "its steps are recorded as they are"},
    {RecentRecipe8Click, "its steps are recorded as they are"},
    {RecentRecipe9Click, "its steps are recorded as they are"},
    {RecentRecipe10Click, "its steps are recorded as they are"},
};

// Linear search in table order; the first row with the handler wins, so a handler listed twice
// would only ever give its first command.
const StepRow* stepRow(MenuHandler id)
{
    for (const StepRow& row : kSteps)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

// Order matters: a handler in both kSteps and kDialogSteps counts as Step. reason is written only
// for NotRecorded and only when it is non-null; for any other result it keeps what the caller set.
Recording recordingOf(MenuHandler id, const char** reason)
{
    if (stepRow(id))
        return Recording::Step;
    for (const MenuHandler dialog : kDialogSteps)
        if (dialog == id)
            return Recording::DialogStep;
    for (const NotRecordedRow& row : kNotRecorded) {
        if (row.id == id) {
            if (reason)
                *reason = row.reason;
            return Recording::NotRecorded;
        }
    }
    // A handler in no table, such as a menu command not yet placed in one.
    return Recording::Unlisted;
}

QStringList recipeStepOf(TAppForm& form, MenuHandler id)
{
    const StepRow* row = stepRow(id);
    // A Rows step reads the display rows, which differ from the lines while word wrap is on, so no
    // command line would give the same result; the empty list makes the recorder add nothing.
    if (!row || (row->reads == Reads::Rows && form.state().wordWrap()))
        return {};
    // Example: "insert-date 3" becomes the two words insert-date and 3.
    QStringList step = QString::fromLatin1(row->command).split(QLatin1Char(' '));
    // With Turkish ticked, uppercase gives uppercase --alphabet turkish; any other alphabet value
    // gives english.
    if (row->alphabet)
        step << QStringLiteral("--alphabet")
             << (form.state().alphabet() == Alphabet::Turkish ? QStringLiteral("turkish") : QStringLiteral("english"));
    return step;
}

} // namespace ql
