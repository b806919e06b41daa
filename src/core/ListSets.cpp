/*
 * Compares the document's lines with another text's lines by key. The keys of both texts are
 * built, one list's keys go into a hash set, and each line of the other list is kept or dropped by
 * membership, in its own order. One meter covers the whole call; the helpers only check for stop
 * requests.
 */
#include "core/ListSets.h"
#include "core/LineList.h"
#include "core/ViewSet.h"

namespace ql {

namespace {

ViewSet setOf(const std::vector<QStringView>& keys, const Progress* progress)
{
    ViewSet set(keys.size());
    StopCheck stop(progress);
    for (QStringView k : keys) {
        stop.step();
        set.insert(k);
    }
    return set;
}

// Appends the lines of from whose key is (or, with in false, is not) in set.
void appendFiltered(std::vector<QStringView>& out, const LineKeys& from, const ViewSet& set, bool in,
                    const Progress* progress)
{
    StopCheck stop(progress);
    const auto& lines = from.lines();
    const auto& keys = from.keys();
    for (size_t i = 0; i < lines.size(); ++i) {
        stop.step();
        // A line is kept when its key's presence in set equals in.
        if ((set.indexOf(keys[i]) != ViewSet::npos) == in)
            out.push_back(lines[i]);
    }
}

} // namespace

CommandResult CombineLists(QStringView document, QStringView other, ListOperation operation,
                           const LineMatch& match, const Progress* progress)
{
    // Making the keys of both lists is the first half of the way, in proportion to their
    // sizes; the sets and the result the second.
    const qint64 sizes = qint64(document.size()) + other.size();
    // For a document of 100 units and another of 60, sizes is 160 and the meter runs to 321. It is
    // checked at 160 after the keys, at 240 between OneOnly's halves, and at 280 after filtering.
    const qint64 total = 2 * sizes + 1;
    ProgressMeter meter(progress, total);
    const LineKeys a(document, match, ProgressPhase(progress, 0, document.size(), total).get());
    const LineKeys b(other, match, ProgressPhase(progress, document.size(), other.size(), total).get());
    meter.checkAt(sizes);
    std::vector<QStringView> out;
    // Only Add and OneOnly can output B's lines.
    out.reserve(a.lines().size() + (operation == ListOperation::Add || operation == ListOperation::OneOnly
                                        ? b.lines().size()
                                        : 0));
    switch (operation) {
    case ListOperation::AlsoIn:
    case ListOperation::NotIn:
        appendFiltered(out, a, setOf(b.keys(), progress), operation == ListOperation::AlsoIn, progress);
        break;
    case ListOperation::Add:
        // A is copied whole, copies included. B is tested only against A's keys, so copies within
        // B that are absent from A all stay.
        out = a.lines();
        appendFiltered(out, b, setOf(a.keys(), progress), false, progress);
        break;
    case ListOperation::OneOnly:
        appendFiltered(out, a, setOf(b.keys(), progress), false, progress);
        meter.checkAt(sizes + sizes / 2);
        appendFiltered(out, b, setOf(a.keys(), progress), false, progress);
        break;
    }
    meter.checkAt(sizes + sizes * 3 / 4);
    // An empty document with an empty result stays unchanged; an empty document that gains B's
    // lines is replaced.
    if (document.isEmpty() && out.empty()) {
        meter.finish();
        return CommandResult::unchanged();
    }
    CommandResult result = CommandResult::replaced(joinLines(out, progress));
    meter.finish();
    return result;
}

} // namespace ql
