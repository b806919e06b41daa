/*
 * Holds the program's whole menu layout as one constant table of CommandRow entries and answers
 * lookups into it. The rows run depth-first: a depth-0 Menu row is followed by its items,
 * separators and submenus, and each deeper row belongs to the nearest earlier row one level up.
 * The columns are depth, kind, name, caption, hint, shortcut, icon, handler and flags.
 * commandTable hands out the whole vector. rowOf and usableDuringRun find a row by its handler
 * function pointer, so they can only find rows that name a handler.
 */
#include "ui/commands/CommandTable.h"

#include "ui/commands/EditMenu.h"
#include "ui/commands/FileMenu.h"
#include "ui/commands/FunMenu.h"
#include "ui/commands/HelpMenu.h"
#include "ui/commands/InsertMenu.h"
#include "ui/commands/ListsMenu.h"
#include "ui/commands/OptionsMenu.h"
#include "ui/commands/TextMenu.h"
#include "ui/commands/ToolsMenu.h"
#include "ui/commands/RecipesMenu.h"
#include "ui/commands/ViewMenu.h"

namespace ql {

namespace {
using R = CommandRow;
// One-letter aliases for the row kinds keep each table row on a single line; M is R::Menu, S
// R::Submenu, I R::Item and X R::Separator.
constexpr auto M = R::Menu;
constexpr auto S = R::Submenu;
constexpr auto I = R::Item;
constexpr auto X = R::Separator;
// Flag constants for the last column, combined with bitwise or, as in Chk | Run on the WordWrap
// row; a plain 0 means no flag.
constexpr int Chk = R::Checkable;
// On is R::CheckedAtStart; in the table it marks the default choice of a group, such as ANSI1
// beside UTF81 (Chk) and English1 beside Turkish1.
constexpr int On = R::CheckedAtStart;
// Run is R::DuringRun, tested by usableDuringRun. The table sets it only on rows that read the
// document or change the view: Copy, Select All, WordWrap, Status Bar, Full Screen and the Recipes
// menu row.
constexpr int Run = R::DuringRun;
// Handler for rows that run nothing: top-level menus, most submenus and every separator. A submenu
// row may still name a handler, as AddDate1 and Recipes1 do.
constexpr MenuHandler none = nullptr;
using namespace handler;

// The handler column names the handler function itself: File's are declared in FileMenu.h
// and defined in FileMenu.cpp, Edit's in EditMenu.*, and so on for every menu (all in
// ui/commands/); RECIPES's in RecipesMenu.*.
// depth, kind, name, caption, hint, shortcut, icon, handler, flags
const std::vector<CommandRow> rows = {
    {0, M, "File1", "&File", "File related commands", "", -1, none, 0},
    {1, I, "FileNewItem", "&New", "New|Create a new file", "Ctrl+N", 5, FileNew1Execute, 0},
    {1, I, "FileOpenItem", "&Open...", "Open|Open a file", "Ctrl+O", 6, FileOpen1Execute, 0},
    {1, I, "FileSaveItem", "&Save", "Save|Save current file", "Ctrl+S", 7, FileSave1Execute, 0},
    {1, I, "FileSaveAsItem", "Save &As...", "Save As|Save current file with a new name", "", -1, FileSaveAsItemClick, 0},
    {1, X, "N1", "", "", "", -1, none, 0},
    {1, I, "PrinterSetup1", "Print Set&up...", "Print Setup|Display Print Setup dialog", "", -1, FilePrintSetup1Execute, 0},
    {1, I, "Print1", "&Print...", "Print|Print current file", "", 10, FilePrint1Execute, 0},
    {1, X, "N4", "", "", "", -1, none, 0},
    {1, I, "FileExitItem", "E&xit", "Exit|Exit application", "", -1, FileExit1Execute, 0},

    {0, M, "Edit1", "&Edit", "Edit commands", "", -1, none, 0},
    {1, I, "Undo1", "&Undo", "Undo|Revert the last action", "Ctrl+Z", 3, EditUndo1Execute, 0},
    {1, X, "N2", "", "", "", -1, none, 0},
    {1, I, "CutItem", "Cu&t", "Cut|Cut the selection and put it on the Clipboard", "Ctrl+X", 0, EditCut1Execute, 0},
    {1, I, "CopyItem", "&Copy", "Copy|Copy the selection and put it on the Clipboard", "Ctrl+C", 1, EditCopy1Execute, Run},
    {1, I, "PasteItem", "&Paste", "Paste|Insert Clipboard contents", "Ctrl+V", 2, EditPaste1Execute, 0},
    {1, I, "Delete1", "&Delete", "Delete|Erase the selection", "", 4, EditDelete1Execute, 0},
    {1, X, "N3", "", "", "", -1, none, 0},
    {1, I, "Find1", "&Find...", "Find|Find a string in the text", "Ctrl+F", 8, Find1Click, 0},
    {1, I, "Replace1", "&Replace...", "Replace|Replace a string in the text", "Ctrl+H", 9, Replace1Click, 0},
    {1, X, "N5", "", "", "", -1, none, 0},
    {1, I, "SelectAll1", "Select &All", "Select All|Select the entire document", "Ctrl+A", -1, EditSelectAll1Execute, Run},
    {1, I, "Wordwrap1", "&WordWrap", "WordWrap|Wrap the lines", "", -1, Wordwrap1Click, Chk | Run},

    {0, M, "View1", "&View", "View related commands", "", -1, none, 0},
    {1, I, "StatusBar1", "&Status Bar", "Status Bar|Display or hide Status Bar", "", -1, StatusBar1Click, On | Run},
    {1, X, "N6", "", "", "", -1, none, 0},
    {1, I, "AlwaysonTop1", "&Always on Top", "Always on Top|Always on Top", "", -1, AlwaysonTop1Click, Chk},
    {1, X, "N7", "", "", "", -1, none, 0},
    {1, I, "FullScreen1", "&Full Screen", "Full Screen|Full Screen mode", "F11", 20, FullScreen1Click, Chk | Run},

    {0, M, "Options1", "&Options", "Options", "", -1, none, 0},
    {1, I, "FontProperties1", "&Change Font...", "Change Font|Change the font properties", "", 35, FontProperties1Click, 0},
    {1, I, "BackgroundColor1", "&Change Background Color...", "Change Background Color|Change the background color", "", 16, BackgroundColor1Click, 0},
    {1, S, "Encoding1", "Encoding", "Encoding|Change text encoding", "", -1, none, 0},
    {2, I, "ANSI1", "ANSI", "", "", -1, ANSI1Click, On},
    {2, I, "UTF81", "UTF-8", "", "", -1, UTF81Click, Chk},

    {0, M, "Insert1", "&INSERT", "", "", -1, none, 0},
    {1, S, "AddDate1", "Date", "Add Date|Add date to the document", "", 32, AddDate1Click, 0},
    {2, I, "N8", " ", "", "", -1, N8Click, 0},
    {2, I, "N9", " ", "", "", -1, N9Click, 0},
    {2, I, "N10", " ", "", "", -1, N10Click, 0},
    {2, I, "N11", " ", "", "", -1, N11Click, 0},
    {2, I, "N12", " ", "", "", -1, N12Click, 0},
    {2, I, "N13", " ", "", "", -1, N13Click, 0},
    {1, S, "InsertNumbers2", "Numbers", "Insert Numbers|Insert numbers", "", 22, none, 0},
    {2, I, "oExistingLines1", "To Existing Lines", "", "", -1, oExistingLines1Click, 0},
    {2, I, "InsertNumbers1", "To New Lines...", "", "", -1, InsertNumbers1Click, 0},
    {1, S, "InsertText1", "Text", "Insert Text|Insert text", "", 36, none, 0},
    {2, I, "oBeginningOfLines1", "&Beginning of All Lines...", "", "", 21, oBeginningOfLines1Click, 0},
    {2, I, "oEndOfLines1", "&End of All Lines...", "", "", 23, oEndOfLines1Click, 0},

    {0, M, "ools1", "&TOOLS", "", "", -1, none, 0},
    {1, I, "Analyzethetext1", "Analyze Text...", "Analyze Text|Analyze the text statistically", "", 11, Analyzethetext1Click, 0},
    {1, I, "CompareTwoTexts1", "Compare Two Texts...", "", "", -1, CompareTwoTexts1Click, 0},
    {1, S, "Crypto1", "Crypto (BETA)", "Code & Decode|Code & decode", "", 13, none, 0},
    {2, I, "Code1", "&Code...", "", "", 14, Code1Click, 0},
    {2, I, "Decode1", "&Decode...", "", "", 15, Decode1Click, 0},
    {1, I, "Extract1", "Extract Text...", "Extract Text|Extract something from the text", "", 34, Extract1Click, 0},
    {1, I, "IDTransformer1", "ID Transformer...", "", "", -1, IDTransformer1Click, 0},

    {0, M, "Extra1", "TE&XT", "Extra features", "", -1, none, 0},
    {1, I, "CropLines1", "Clip Lines...", "Filter Lines|Filter lines", "", 18, CropLines1Click, 0},
    {1, I, "SeparateLines1", "Combine Lines...", "Combine Lines|Combine lines", "", 17, SeparateLines1Click, 0},
    {1, I, "ConvertErroneousUTF8toANSI1", "Convert Erroneous UTF-8 to ANSI", "", "", -1, ConvertErroneousUTF8toANSI1Click, 0},
    {1, I, "ConvertTurkishCharstoEnglishChars1", "Convert Turkish Chars to English Chars", "", "", -1, ConvertTurkishCharstoEnglishChars1Click, 0},
    {1, S, "DeleteUnnecessaryLines1", "Delete Unnecessary Lines", "Delete Unnecessary Lines|Delete unnecessary lines", "", 33, none, 0},
    {2, I, "DeleteEmptyLines1", "Empty Lines (can include spaces and tabs)", "", "", -1, DeleteEmptyLines1Click, 0},
    {2, I, "rulyEmptyLines1", "Truly Empty Lines", "", "", -1, rulyEmptyLines1Click, 0},
    {2, I, "DeleteSameLines1", "Same Lines", "", "", -1, DeleteSameLines1Click, 0},
    {1, S, "EmailProcessor1", "E-mail Processor", "", "", -1, none, 0},
    {2, I, "GenerateEmailList1", "Generate E-mail List", "Generate E-mail List|Generate e-mail list", "", 19, GenerateEmailList1Click, 0},
    {2, I, "FindErroneousEmails1", "Find Erroneous E-mails", "", "", -1, FindErroneousEmails1Click, 0},
    {1, S, "FilterLines2", "Filter Lines", "", "", -1, none, 0},
    {2, I, "FilterLines1", "using Text", "", "", -1, FilterLines1Click, 0},
    {2, I, "FilterLinesbyCharacters1", "using Characters", "", "", -1, FilterLinesbyCharacters1Click, 0},
    {2, I, "FilterLinesbyLength1", "using Text Length", "", "", -1, FilterLinesbyLength1Click, 0},
    {1, I, "GenerateWordList1", "Generate Word List", "Generate Word List|Generate word list", "", 31, GenerateWordList1Click, 0},
    {1, I, "HTTPEncode1", "HTTP Encode", "", "", -1, HTTPEncode1Click, 0},
    {1, S, "Reverse1", "Reverse", "Reverse|Reverse", "", -1, none, 0},
    {2, I, "ReverseLines1", "Reverse Line &Sequence", "", "", 27, ReverseLines1Click, 0},
    {2, I, "ReverseLineContents1", "Reverse Line &Contents", "", "", 26, ReverseLineContents1Click, 0},
    {1, I, "SeparateLines2", "Separate Lines", "", "", -1, SeparateLines2Click, 0},
    {1, S, "SortLines2", "Sort Lines", "", "", -1, none, 0},
    {2, I, "SortLines1", "Alphabetical", "Sort Lines|Sort lines", "", 28, SortLines1Click, 0},
    {2, I, "LineLength1", "Line Length", "", "", -1, LineLength1Click, 0},
    {1, S, "rimLines1", "Trim Lines", "Trim Lines|Trim lines", "", -1, none, 0},
    {2, I, "rimBoth1", "Trim &Both", "", "", -1, rimBoth1Click, 0},
    {2, I, "rimLeft1", "Trim &Left", "", "", -1, rimLeft1Click, 0},
    {2, I, "rimRight1", "Trim &Right", "", "", -1, rimRight1Click, 0},
    {1, S, "UppercaseLowercase1", "Uppercase && Lowercase", "Uppercase && Lowercase|Uppercase && lowercase", "", -1, none, 0},
    {2, S, "MakeUppercaseABC1", "UPPERCASE", "", "", 30, none, 0},
    {3, I, "All2", "&Entire Document", "", "", -1, All2Click, 0},
    {3, I, "Selected2", "&Selected", "", "", -1, Selected2Click, 0},
    {2, S, "UppercaseFirstLettersOnly1", "Uppercase (First Letters Only)", "", "", -1, none, 0},
    {3, I, "EntireDocument1", "Entire Document", "", "", -1, EntireDocument1Click, 0},
    {3, I, "Selected3", "Selected", "", "", -1, Selected3Click, 0},
    {2, S, "MakeLowercase1", "lowercase", "", "", 29, none, 0},
    {3, I, "All1", "&Entire Document", "", "", -1, All1Click, 0},
    {3, I, "Selected1", "&Selected", "", "", -1, Selected1Click, 0},
    {2, X, "N15", "", "", "", -1, none, 0},
    {2, S, "DefaultAlphabet1", "Default Alphabet", "", "", -1, none, 0},
    {3, I, "English1", "English", "", "", -1, English1Click, On},
    {3, I, "Turkish1", "Turkish", "", "", -1, Turkish1Click, Chk},

    {0, M, "FUN1", "F&UN", "", "", -1, none, 0},
    {1, I, "ImportPictureAsText1", "Import Picture As Text...", "Import Picture As Text|Import picture as text", "", 12, ImportPictureAsText1Click, 0},
    {1, S, "KeyPressSimulator2", "KeyPress Simulator", "KeyPress Simulator|Simulate current file", "", 24, none, 0},
    {2, I, "Computerwillpresskeys1", "&Computer will press keys", "", "", -1, Computerwillpresskeys1Click, Chk},
    {2, I, "KeyPressSimulator1", "&User will press keys", "", "", -1, KeyPressSimulator1Click, Chk},
    {1, I, "RandomizeLines1", "Randomize Lines", "Randomize Lines|Randomize lines", "", 25, RandomizeLines1Click, 0},

    {0, M, "Lists1", "&LISTS", "List tools", "", -1, none, 0},
    {1, S, "ListSort1", "&Sort", "Sort|Sort the lines", "", -1, none, 0},
    {2, I, "SortNatural1", "&Natural", "Sort Natural|Sort the lines with runs of digits by their value (file2 before file10)", "", -1, SortNatural1Click, 0},
    {2, I, "SortNaturalDescending1", "Natural, &Descending", "Sort Natural, Descending|Sort the lines naturally, last first", "", -1, SortNaturalDescending1Click, 0},
    {2, I, "SortNumeric1", "N&umeric", "Sort Numeric|Sort the lines by the number they start with", "", -1, SortNumeric1Click, 0},
    {2, I, "SortNumericDescending1", "Numeric, D&escending", "Sort Numeric, Descending|Sort the lines by the number they start with, largest first", "", -1, SortNumericDescending1Click, 0},
    {2, I, "SortByField1", "By &Field...", "Sort by Field|Sort the lines by one field of delimited text", "", -1, SortByField1Click, 0},
    {1, S, "ListDuplicates1", "&Duplicates", "Duplicates|Lines that occur more than once", "", -1, none, 0},
    {2, I, "DeleteSameLinesOptions1", "&Delete Same Lines...", "Delete Same Lines|Delete the copies of lines, ignoring case or spaces if asked", "", -1, DeleteSameLinesOptions1Click, 0},
    {2, I, "KeepUniqueLines1", "Keep &Unique Lines...", "Keep Unique Lines|Keep only the lines that occur once", "", -1, KeepUniqueLines1Click, 0},
    {2, I, "KeepRepeatedLines1", "Keep &Repeated Lines...", "Keep Repeated Lines|Keep one copy of every line that occurs more than once", "", -1, KeepRepeatedLines1Click, 0},
    {2, I, "CountLines1", "&Count Lines...", "Count Lines|Count every distinct line, most frequent first", "", -1, CountLines1Click, 0},
    {1, I, "PatternFilter1", "&Pattern Filter...", "Pattern Filter|Keep, delete or change the lines a pattern matches", "", -1, PatternFilter1Click, 0},
    {1, S, "OtherList1", "&Other List", "Other List|Compare the lines with another list", "", -1, none, 0},
    {2, I, "LinesAlsoIn1", "Lines &Also In...", "Lines Also In|Keep the lines that are also in the other list", "", -1, LinesAlsoIn1Click, 0},
    {2, I, "LinesNotIn1", "Lines &Not In...", "Lines Not In|Keep the lines that are not in the other list", "", -1, LinesNotIn1Click, 0},
    {2, I, "AddLinesFrom1", "A&dd Lines From...", "Add Lines From|Add the other list's lines that are not in the document", "", -1, AddLinesFrom1Click, 0},
    {2, I, "LinesInOneOnly1", "Lines In &One Only...", "Lines In One Only|The lines that are in one of the two lists only", "", -1, LinesInOneOnly1Click, 0},
    {1, S, "ListColumns1", "&Columns", "Columns|Fields of CSV and TSV lines", "", -1, none, 0},
    {2, I, "KeepColumns1", "&Keep Columns...", "Keep Columns|Keep the listed fields of every line", "", -1, KeepColumns1Click, 0},
    {2, I, "DeleteColumns1", "&Delete Columns...", "Delete Columns|Delete the listed fields of every line", "", -1, DeleteColumns1Click, 0},
    {2, I, "ReorderColumns1", "&Reorder Columns...", "Reorder Columns|Write the listed fields of every line in the list's order", "", -1, ReorderColumns1Click, 0},
    {2, X, "N16", "", "", "", -1, none, 0},
    {2, I, "SplitLinesAt1", "&Split Lines At...", "Split Lines At|One line for each piece between the delimiters", "", -1, SplitLinesAt1Click, 0},
    {2, I, "JoinLinesWith1", "&Join Lines With...", "Join Lines With|All lines joined into one with exactly the separator", "", -1, JoinLinesWith1Click, 0},

    {0, M, "Recipes1", "&RECIPES", "Recipes|Record, edit and run chains of commands", "", -1, RecipesMenuPopup, Run},
    {1, I, "RecordRecipe1", "&Record", "Record|Record the commands that change the document as a recipe", "", -1, RecordRecipe1Click, 0},
    {1, I, "SaveRecipeAs1", "&Save Recipe As...", "Save Recipe As|Save the recipe in a file", "", -1, SaveRecipeAs1Click, 0},
    {1, I, "RunRecipe1", "R&un Recipe...", "Run Recipe|Run a recipe file on the document", "", -1, RunRecipe1Click, 0},
    {1, I, "EditRecipe1", "&Edit Recipe...", "Edit Recipe|Edit the steps of the recipe", "", -1, EditRecipe1Click, 0},
    {1, I, "RunRecipeOnFiles1", "Run Recipe on &Files...", "Run Recipe on Files|Run the recipe on files and save them", "", -1, RunRecipeOnFiles1Click, 0},
    {1, X, "RecentRecipesLine", "", "", "", -1, none, 0},
    {1, I, "RecentRecipe1", " ", "", "", -1, RecentRecipe1Click, 0},
    {1, I, "RecentRecipe2", " ", "", "", -1, RecentRecipe2Click, 0},
    {1, I, "RecentRecipe3", " ", "", "", -1, RecentRecipe3Click, 0},
    {1, I, "RecentRecipe4", " ", "", "", -1, RecentRecipe4Click, 0},
    {1, I, "RecentRecipe5", " ", "", "", -1, RecentRecipe5Click, 0},
    {1, I, "RecentRecipe6", " ", "", "", -1, RecentRecipe6Click, 0},
    {1, I, "RecentRecipe7", " ", "", "", -1, RecentRecipe7Click, 0},
    {1, I, "RecentRecipe8", " ", "", "", -1, RecentRecipe8Click, 0},
    {1, I, "RecentRecipe9", " ", "", "", -1, RecentRecipe9Click, 0},
    {1, I, "RecentRecipe10", " ", "", "", -1, RecentRecipe10Click, 0},

    {0, M, "Help1", "&Help", "Help related commands", "", -1, none, 0},
    {1, I, "HelpAboutItem", "&About...", "About|Display program information", "", -1, HelpAbout1Execute, 0},
};
} // namespace

// Returns the hint's text before its first '|', or the whole hint when it has no bar. For example,
// "Open|Open a file" gives "Open", "File related commands" gives itself and "" gives an empty
// string.
QString CommandRow::shortHint() const
{
    // The hint is decoded from UTF-8 again on every call; nothing is cached.
    const QString h = QString::fromUtf8(hint);
    // Only the first bar splits the hint, so any later '|' stays in the long part.
    const qsizetype bar = h.indexOf(u'|');
    return bar < 0 ? h : h.left(bar);
}

// Returns the hint's text after its first '|', or the whole hint when it has no bar. For example,
// "Cut|Cut the selection and put it on the Clipboard" gives "Cut the selection and put it on the
// Clipboard", while a hint without a bar gives the same string from shortHint and longHint.
QString CommandRow::longHint() const
{
    const QString h = QString::fromUtf8(hint);
    const qsizetype bar = h.indexOf(u'|');
    // bar + 1 skips the '|' itself; a hint ending in '|' therefore gives an empty long hint.
    return bar < 0 ? h : h.mid(bar + 1);
}

// Returns a reference to the file-scope vector, which has static storage, so the reference and
// pointers to its rows stay valid for the program's life. The rows keep table order, so callers
// can rebuild the menu nesting from each row's depth and its order.
const std::vector<CommandRow>& commandTable() { return rows; }

// Linear scan in table order; the first row whose handler equals the given pointer wins, so if two
// rows shared a handler the earlier one would be returned.
const CommandRow* rowOf(MenuHandler handler)
{
    // The handler check keeps a null argument from matching the many rows whose handler is none;
    // rowOf(nullptr) returns nullptr.
    for (const CommandRow& row : rows)
        if (handler && row.handler == handler)
            return &row;
    // No row has this handler: either it is not in the table or it was null.
    return nullptr;
}

// True only when the handler's row exists and carries the DuringRun flag. For example,
// EditCopy1Execute (flags Run) gives true, EditCut1Execute (flags 0) gives false, and a handler
// not in the table gives false.
bool usableDuringRun(MenuHandler handler)
{
    // Goes through rowOf, so the same first-match rule and linear cost apply to each call.
    const CommandRow* row = rowOf(handler);
    // Checks the row for null first: an unknown or null handler counts as not usable rather than
    // being dereferenced.
    return row && (row->flags & R::DuringRun);
}

} // namespace ql
