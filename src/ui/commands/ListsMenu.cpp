// The LISTS menu: sorts, duplicates, the pattern filter, set operations with another list and
// columns. Each runs a list tool (core/ListTools.h) through the window's runner, with the
// values of its dialog where it has one.
#include "ui/commands/ListsMenu.h"

#include "ui/tools/ListToolDialog.h"
#include "ui/tools/PatternDialog.h"
#include "ui/window/AppForm.h"

namespace ql {
namespace {

// A tool whose values its dialog asks for.
void withDialog(TAppForm& form, const char* tool, const char* title)
{
    // exec blocks until the dialog closes, so the dialog on the stack lasts for its whole use; the
    // handler itself does nothing with what the dialog was given.
    ListToolDialog dialog(form, QString::fromLatin1(tool), QString::fromUtf8(title));
    dialog.exec();
}

// Runs the tool at once, with no dialog and nullptr as the second argument. descending adds the
// single flag, so the descending natural sort runs as sort-natural --descending.
void sort(TAppForm& form, const char* tool, bool descending)
{
    runListCommand(form, nullptr, QString::fromLatin1(tool),
                   descending ? QStringList{QStringLiteral("--descending")} : QStringList());
}

} // namespace

namespace handler {

// The four sort items share two tools and differ only in the flag, so the command lines they make
// stay uniform.
void SortNatural1Click(TAppForm& form) { sort(form, "sort-natural", false); }
void SortNaturalDescending1Click(TAppForm& form) { sort(form, "sort-natural", true); }
void SortNumeric1Click(TAppForm& form) { sort(form, "sort-numeric", false); }
void SortNumericDescending1Click(TAppForm& form) { sort(form, "sort-numeric", true); }
// The tool name passed here is the command the dialog works with, and the title is what the dialog
// shows.
void SortByField1Click(TAppForm& form) { withDialog(form, "sort-by-field", "Sort by Field"); }
void DeleteSameLinesOptions1Click(TAppForm& form) { withDialog(form, "delete-same-lines", "Delete Same Lines"); }
void KeepUniqueLines1Click(TAppForm& form) { withDialog(form, "keep-unique-lines", "Keep Unique Lines"); }
void KeepRepeatedLines1Click(TAppForm& form) { withDialog(form, "keep-repeated-lines", "Keep Repeated Lines"); }
void CountLines1Click(TAppForm& form) { withDialog(form, "count-lines", "Count Lines"); }

// The pattern filter has its own dialog, which takes only the form: no tool name or title is
// passed from here.
void PatternFilter1Click(TAppForm& form)
{
    PatternDialog dialog(form);
    dialog.exec();
}

// Set operations with another list, then the column, split and join tools, each in the same form:
// tool name, then dialog title.
void LinesAlsoIn1Click(TAppForm& form) { withDialog(form, "lines-also-in", "Lines Also In"); }
void LinesNotIn1Click(TAppForm& form) { withDialog(form, "lines-not-in", "Lines Not In"); }
void AddLinesFrom1Click(TAppForm& form) { withDialog(form, "add-lines-from", "Add Lines From"); }
void LinesInOneOnly1Click(TAppForm& form) { withDialog(form, "lines-in-one-only", "Lines In One Only"); }
void KeepColumns1Click(TAppForm& form) { withDialog(form, "columns-keep", "Keep Columns"); }
void DeleteColumns1Click(TAppForm& form) { withDialog(form, "columns-delete", "Delete Columns"); }
void ReorderColumns1Click(TAppForm& form) { withDialog(form, "columns-reorder", "Reorder Columns"); }
void SplitLinesAt1Click(TAppForm& form) { withDialog(form, "split-at", "Split Lines At"); }
void JoinLinesWith1Click(TAppForm& form) { withDialog(form, "join-with", "Join Lines With"); }

} // namespace handler
} // namespace ql
