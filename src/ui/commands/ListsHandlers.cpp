// The LISTS menu: sorts, duplicates, the pattern filter, set operations with another list and
// columns. Each runs a list tool (core/ListTools.h) through the window's runner, with the
// values of its dialog where it has one.
#include "ui/commands/Handlers.h"
#include "ui/tools/ListToolDialog.h"
#include "ui/tools/PatternDialog.h"
#include "ui/window/AppForm.h"

namespace ql {
namespace {

// A tool with a fixed command line.
HandlerRegistration tool(HandlerId id, const char* name, QStringList args = {})
{
    return HandlerRegistration(id, [name, args](TAppForm& form) {
        runListCommand(form, nullptr, QString::fromLatin1(name), args);
    });
}

// A tool whose values its dialog asks for.
HandlerRegistration withDialog(HandlerId id, const char* name, const char* title)
{
    return HandlerRegistration(id, [name, title](TAppForm& form) {
        ListToolDialog dialog(form, QString::fromLatin1(name), QString::fromUtf8(title));
        dialog.exec();
    });
}

const HandlerRegistration registrations[] = {
    tool(handler::SortNatural1Click, "sort-natural"),
    tool(handler::SortNaturalDescending1Click, "sort-natural", {QStringLiteral("--descending")}),
    tool(handler::SortNumeric1Click, "sort-numeric"),
    tool(handler::SortNumericDescending1Click, "sort-numeric", {QStringLiteral("--descending")}),
    withDialog(handler::SortByField1Click, "sort-by-field", "Sort by Field"),
    withDialog(handler::DeleteSameLinesOptions1Click, "delete-same-lines", "Delete Same Lines"),
    withDialog(handler::KeepUniqueLines1Click, "keep-unique-lines", "Keep Unique Lines"),
    withDialog(handler::KeepRepeatedLines1Click, "keep-repeated-lines", "Keep Repeated Lines"),
    withDialog(handler::CountLines1Click, "count-lines", "Count Lines"),
    HandlerRegistration(handler::PatternFilter1Click, [](TAppForm& form) {
        PatternDialog dialog(form);
        dialog.exec();
    }),
    withDialog(handler::LinesAlsoIn1Click, "lines-also-in", "Lines Also In"),
    withDialog(handler::LinesNotIn1Click, "lines-not-in", "Lines Not In"),
    withDialog(handler::AddLinesFrom1Click, "add-lines-from", "Add Lines From"),
    withDialog(handler::LinesInOneOnly1Click, "lines-in-one-only", "Lines In One Only"),
    withDialog(handler::KeepColumns1Click, "columns-keep", "Keep Columns"),
    withDialog(handler::DeleteColumns1Click, "columns-delete", "Delete Columns"),
    withDialog(handler::ReorderColumns1Click, "columns-reorder", "Reorder Columns"),
    withDialog(handler::SplitLinesAt1Click, "split-at", "Split Lines At"),
    withDialog(handler::JoinLinesWith1Click, "join-with", "Join Lines With"),
};

} // namespace
} // namespace ql
