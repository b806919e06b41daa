/*
 * Deletes or trims document lines: each command takes views of the document's lines, keeps or maps
 * them, and joins the views into the new text, with a count of deleted lines in the message of the
 * deleting commands. The views point into document, so it must stay alive until the join; the
 * overloads without progress pass nullptr.
 */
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

// Keeps the lines for which drop is false and counts every line seen, so the message gives the
// total minus the kept lines.
template <class Drop>
CommandResult deleteLines(QStringView document, const Progress* progress, Drop&& drop)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    std::vector<QStringView> lines;
    lines.reserve(size_t(document.size() / 40 + 16));
    qsizetype total = 0;
    forEachLine(document, [&](QStringView l) {
        ++total;
        if (!drop(l))
            lines.push_back(l);
        // Progress is the offset of the line's end in document, taken from the view's pointer.
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    const qsizetype deleted = total - qsizetype(lines.size());
    // When forEachLine hands over no line nothing is rewritten; otherwise the text is replaced
    // even when no line was dropped.
    if (total == 0)
        return CommandResult::unchanged(deletedLinesMessage(0));
    return CommandResult::replaced(joinLines(lines), deletedLinesMessage(deleted));
}

template <class Map>
CommandResult mapLines(QStringView document, const Progress* progress, Map&& map)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    // An empty document is left as it is, with no message.
    if (document.isEmpty())
        return CommandResult::unchanged();
    std::vector<QStringView> lines;
    lines.reserve(size_t(document.size() / 40 + 16));
    forEachLine(document, [&](QStringView l) {
        lines.push_back(map(l));
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    return CommandResult::replaced(joinLines(lines));
}

} // namespace

CommandResult DeleteEmptyLines(QStringView document, const Progress* progress)
{
    return deleteLines(document, progress, [](QStringView l) { return TrimView(l).isEmpty(); });
}

CommandResult DeleteTrulyEmptyLines(QStringView document, const Progress* progress)
{
    return deleteLines(document, progress, [](QStringView l) { return l.isEmpty(); });
}

CommandResult DeleteSameLines(QStringView document, const Progress* progress)
{
    // The first occurrence of every distinct line stays, in order: the same result as
    // comparing every pair, in one pass.
    const std::vector<QStringView> all = splitLineViews(document);
    ProgressMeter meter(progress, qint64(all.size()));
    // With fewer than two lines no line can repeat.
    if (all.size() < 2) {
        meter.finish();
        return CommandResult::unchanged(deletedLinesMessage(0));
    }
    ViewSet seen(all.size());
    std::vector<QStringView> kept;
    kept.reserve(all.size());
    for (QStringView l : all) {
        // insert is true only for a line not seen before, so the first copy stays: lines a, b, a,
        // c, b give a, b, c and "Deleted line number: 2".
        if (seen.insert(l))
            kept.push_back(l);
        meter.step();
    }
    meter.finish();
    return CommandResult::replaced(joinLines(kept),
                                   deletedLinesMessage(qsizetype(all.size() - kept.size())));
}

CommandResult TrimBothLines(QStringView document, const Progress* progress)
{
    // Each line is mapped to its trimmed view, one output line per input line, so the line count
    // stays.
    return mapLines(document, progress, TrimView);
}
CommandResult TrimLeftLines(QStringView document, const Progress* progress)
{
    return mapLines(document, progress, TrimLeftView);
}
CommandResult TrimRightLines(QStringView document, const Progress* progress)
{
    return mapLines(document, progress, TrimRightView);
}

CommandResult DeleteEmptyLines(QStringView document) { return DeleteEmptyLines(document, nullptr); }

CommandResult DeleteTrulyEmptyLines(QStringView document) { return DeleteTrulyEmptyLines(document, nullptr); }

CommandResult DeleteSameLines(QStringView document) { return DeleteSameLines(document, nullptr); }

CommandResult TrimBothLines(QStringView document) { return TrimBothLines(document, nullptr); }

CommandResult TrimLeftLines(QStringView document) { return TrimLeftLines(document, nullptr); }

CommandResult TrimRightLines(QStringView document) { return TrimRightLines(document, nullptr); }

} // namespace ql
