#include "core/LineCleanup.h"
#include "core/LineList.h"
#include "core/Strings.h"
#include "core/ViewSet.h"

namespace ql {

QString deletedLinesMessage(qsizetype count)
{
    return QStringLiteral("Deleted line number: ") + IntToStr(count);
}

namespace {

template <class Drop>
CommandResult deleteLines(QStringView document, Drop&& drop)
{
    std::vector<QStringView> lines;
    lines.reserve(size_t(document.size() / 40 + 16));
    qsizetype total = 0;
    forEachLine(document, [&](QStringView l) {
        ++total;
        if (!drop(l))
            lines.push_back(l);
    });
    const qsizetype deleted = total - qsizetype(lines.size());
    if (total == 0)
        return CommandResult::unchanged(deletedLinesMessage(0));
    return CommandResult::replaced(joinLines(lines), deletedLinesMessage(deleted));
}

template <class Map>
CommandResult mapLines(QStringView document, Map&& map)
{
    if (document.isEmpty())
        return CommandResult::unchanged();
    std::vector<QStringView> lines;
    lines.reserve(size_t(document.size() / 40 + 16));
    forEachLine(document, [&](QStringView l) { lines.push_back(map(l)); });
    return CommandResult::replaced(joinLines(lines));
}

} // namespace

CommandResult DeleteEmptyLines(QStringView document)
{
    return deleteLines(document, [](QStringView l) { return TrimView(l).isEmpty(); });
}

CommandResult DeleteTrulyEmptyLines(QStringView document)
{
    return deleteLines(document, [](QStringView l) { return l.isEmpty(); });
}

CommandResult DeleteSameLines(QStringView document)
{
    // The first occurrence of every distinct line stays, in order: the same result as
    // comparing every pair, in one pass.
    const std::vector<QStringView> all = splitLineViews(document);
    if (all.size() < 2)
        return CommandResult::unchanged(deletedLinesMessage(0));
    ViewSet seen(all.size());
    std::vector<QStringView> kept;
    kept.reserve(all.size());
    for (QStringView l : all)
        if (seen.insert(l))
            kept.push_back(l);
    return CommandResult::replaced(joinLines(kept),
                                   deletedLinesMessage(qsizetype(all.size() - kept.size())));
}

CommandResult TrimBothLines(QStringView document) { return mapLines(document, TrimView); }
CommandResult TrimLeftLines(QStringView document) { return mapLines(document, TrimLeftView); }
CommandResult TrimRightLines(QStringView document) { return mapLines(document, TrimRightView); }

} // namespace ql
