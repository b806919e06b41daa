/*
 * Empties document lines that fail a test: filterLines splits the document into line views,
 * replaces each failing view by an empty one and joins them again, and each command supplies only
 * its test.
 */
#include "core/LineFilters.h"
#include "core/LineList.h"
#include "core/Strings.h"

namespace ql {

namespace {

template <class Passes>
CommandResult filterLines(QStringView document, const Progress* progress, Passes&& passes)
{
    // An empty document is returned unchanged, with the meter finished at once.
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    std::vector<QStringView> lines = splitLineViews(document);
    ProgressMeter meter(progress, qint64(lines.size()));
    for (QStringView& l : lines) {
        if (!passes(l))
            l = QStringView();
        meter.step();
    }
    meter.finish();
    return CommandResult::replaced(joinLines(lines));
}

bool containsAnyOf(QStringView line, QStringView chars)
{
    // With an empty chars no line holds any of them, so FilterWantedCharacters empties every line
    // and FilterUnwantedCharacters keeps all.
    for (QChar c : chars)
        if (line.contains(c))
            return true;
    return false;
}

} // namespace

CommandResult FilterUnwantedText(QStringView document, QStringView text, const Progress* progress)
{
    // A line passes when Pos gives 0, which is when text is not in it; FilterWantedText takes the
    // positive results instead.
    return filterLines(document, progress, [&](QStringView l) { return Pos(text, l) == 0; });
}

CommandResult FilterWantedText(QStringView document, QStringView text, const Progress* progress)
{
    return filterLines(document, progress, [&](QStringView l) { return Pos(text, l) > 0; });
}

CommandResult FilterUnwantedCharacters(QStringView document, QStringView chars, const Progress* progress)
{
    return filterLines(document, progress, [&](QStringView l) { return !containsAnyOf(l, chars); });
}

CommandResult FilterWantedCharacters(QStringView document, QStringView chars, const Progress* progress)
{
    return filterLines(document, progress, [&](QStringView l) { return containsAnyOf(l, chars); });
}

CommandResult FilterMoreThan(QStringView document, const QString& numberText,
                             const Progress* progress)
{
    // The empty test comes before StrToInt, so an empty document never throws for a text that is
    // no integer.
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    const int limit = StrToInt(numberText);
    // Lengths count UTF-16 units: with a limit of 3, "abcd" passes and "abc" is emptied;
    // FilterNoMoreThan keeps exactly the other lines.
    return filterLines(document, progress, [&](QStringView l) { return l.size() > limit; });
}

CommandResult FilterNoMoreThan(QStringView document, const QString& numberText,
                             const Progress* progress)
{
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    const int limit = StrToInt(numberText);
    return filterLines(document, progress, [&](QStringView l) { return l.size() <= limit; });
}

} // namespace ql
