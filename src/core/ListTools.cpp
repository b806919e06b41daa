/*
 * Maps each list tool's name to a runner that reads the command's argument values and calls the
 * matching core function. kTools pairs names with runners, and findTool scans it in order;
 * isListTool and runListTool both go through that lookup. Each runner gets a Call bundling the
 * parsed values, the document, the context (collator, locale and the other-list loader) and the
 * progress sink, and pulls from it only the options its command takes. fieldSortOf builds the
 * by-field sort that sort-by-field passes on.
 */
#include "core/ListTools.h"
#include "core/Columns.h"
#include "core/CsvFields.h"
#include "core/ListDuplicates.h"
#include "core/ListSets.h"
#include "core/PatternFilter.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <iterator>

namespace ql {

namespace {

// Values and context are held by reference and the document as a view, so a Call is only good
// while runListTool's call lasts.
struct Call {
    const ArgumentValues& values;
    QStringView document;
    const ListToolContext& context;
    const Progress* progress;

    // Whether the option was given on the command line; text gives its value.
    bool flag(const char16_t* name) const { return values.given(name); }
    QString text(const char16_t* name) const { return values.text(name); }

    // --ignore-case (by the locale's alphabet: Turkish for tr and az) and, for the duplicates,
    // --ignore-spaces, for the set operations --trim.
    LineMatch match() const
    {
        LineMatch m;
        m.ignoreCase = flag(u"--ignore-case");
        // The alphabet comes from the context's locale, not from an option; the other fields are
        // read for every tool, and each core function uses those it needs.
        m.alphabet = alphabetOfLocale(context.locale);
        m.trim = flag(u"--trim");
        m.ignoreSpaces = flag(u"--ignore-spaces");
        return m;
    }
    QChar delimiterOrDetected() const
    {
        // Without --delimiter, the delimiter is guessed from the document's own content.
        return flag(u"--delimiter") ? delimiterFromText(text(u"--delimiter")) : detectDelimiter(document);
    }
};

using Run = CommandResult (*)(const Call&);

// One runner per sort function, made in the table: each passes the context's collator and whether
// --descending was given.
template <CommandResult (*Sort)(QStringView, const QCollator&, bool, const Progress*)>
CommandResult sortLines(const Call& c)
{
    return Sort(c.document, c.context.collator, c.flag(u"--descending"), c.progress);
}

CommandResult sortByField(const Call& c)
{
    // Only the field part of the LineSort is passed on; it carries its own direction, which
    // fieldSortOf copied from --descending.
    return SortLinesByField(c.document, fieldSortOf(c.values).field, c.context.collator, c.progress);
}

template <CommandResult (*Duplicates)(QStringView, const LineMatch&, const Progress*)>
CommandResult duplicates(const Call& c)
{
    return Duplicates(c.document, c.match(), c.progress);
}

CommandResult deleteSameLines(const Call& c)
{
    return DeleteSameLines(c.document, c.match(), c.flag(u"--keep-last"), c.progress);
}

template <CommandResult (*Filter)(QStringView, const QString&, bool, const Progress*)>
CommandResult filter(const Call& c)
{
    // PATTERN goes to the core function unchanged; a pattern the matcher refuses throws from
    // there.
    return Filter(c.document, c.text(u"PATTERN"), c.flag(u"--ignore-case"), c.progress);
}

CommandResult replaceMatching(const Call& c)
{
    return ReplaceMatching(c.document, c.text(u"PATTERN"), c.text(u"REPLACEMENT"), c.flag(u"--ignore-case"),
                           c.progress);
}

template <ListOperation Operation>
CommandResult combine(const Call& c)
{
    // The FILE value is handed to the context's otherList, which returns that list's text; it is
    // then combined with the document under the same line matching options.
    const QString other = c.context.otherList(c.text(u"FILE"));
    return CombineLists(c.document, other, Operation, c.match(), c.progress);
}

template <ColumnOperation Operation>
CommandResult columns(const Call& c)
{
    const QChar delimiter = c.delimiterOrDetected();
    // LIST is parsed by fieldListFromText into the columns that the operation deletes, keeps or
    // reorders.
    return SelectColumns(c.document, fieldListFromText(c.text(u"LIST")), Operation, delimiter, c.progress);
}

CommandResult splitAt(const Call& c) { return SplitLinesAt(c.document, c.text(u"DELIMITER"), c.progress); }
CommandResult joinWith(const Call& c) { return JoinLinesWith(c.document, c.text(u"SEPARATOR"), c.progress); }

struct Tool {
    const char16_t* name;
    Run run;
};

// findTool scans this table in order, so the sequence only matters if a name appears twice; the
// first entry would win.
const Tool kTools[] = {
    {u"add-lines-from", combine<ListOperation::Add>},
    {u"columns-delete", columns<ColumnOperation::Delete>},
    {u"columns-keep", columns<ColumnOperation::Keep>},
    {u"columns-reorder", columns<ColumnOperation::Reorder>},
    {u"count-lines", duplicates<CountLines>},
    {u"delete-matching", filter<DeleteMatchingLines>},
    {u"delete-same-lines", deleteSameLines},
    {u"join-with", joinWith},
    {u"keep-matching", filter<KeepMatchingLines>},
    {u"keep-repeated-lines", duplicates<KeepRepeatedLines>},
    {u"keep-unique-lines", duplicates<KeepUniqueLines>},
    {u"lines-also-in", combine<ListOperation::AlsoIn>},
    {u"lines-in-one-only", combine<ListOperation::OneOnly>},
    {u"lines-not-in", combine<ListOperation::NotIn>},
    {u"replace-matching", replaceMatching},
    {u"sort-by-field", sortByField},
    {u"sort-natural", sortLines<SortLinesNatural>},
    {u"sort-numeric", sortLines<SortLinesNumeric>},
    {u"split-at", splitAt},
};

// An exact, case-sensitive comparison of names; nullptr for a name not in the table.
const Tool* findTool(QStringView name)
{
    const auto it = std::find_if(std::begin(kTools), std::end(kTools),
                                 [name](const Tool& t) { return QStringView(t.name) == name; });
    return it == std::end(kTools) ? nullptr : it;
}

} // namespace

LineSort fieldSortOf(const ArgumentValues& values)
{
    LineSort sort;
    sort.kind = LineSort::Kind::ByField;
    sort.field.delimiter = delimiterFromText(values.text(u"--delimiter"));
    sort.field.field = values.integer(u"--field");
    // --natural wins when both it and --numeric are given; when neither is given, the key is
    // alphabetical.
    sort.field.key = values.given(u"--natural")
                         ? SortKey::Natural
                         : (values.given(u"--numeric") ? SortKey::Numeric : SortKey::Alphabetical);
    sort.field.descending = values.given(u"--descending");
    // The direction is set both in the field sort and in the outer LineSort, so the command and a
    // merge of its runs agree.
    sort.descending = sort.field.descending;
    return sort;
}

bool isListTool(QStringView name) { return findTool(name) != nullptr; }

CommandResult runListTool(QStringView name, const ArgumentValues& values, QStringView document,
                          const ListToolContext& context, const Progress* progress)
{
    const Tool* tool = findTool(name);
    // The name must be one that isListTool accepts; the assertion checks this only in debug
    // builds.
    Q_ASSERT(tool);
    return tool->run(Call{values, document, context, progress});
}

} // namespace ql
