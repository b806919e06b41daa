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
        if ((set.indexOf(keys[i]) != ViewSet::npos) == in)
            out.push_back(lines[i]);
    }
}

} // namespace

CommandResult CombineLists(QStringView document, QStringView other, ListOperation operation,
                           const LineMatch& match, const Progress* progress)
{
    ProgressMeter meter(progress, 4);
    const LineKeys a(document, match, progress);
    const LineKeys b(other, match, progress);
    meter.checkAt(1);
    std::vector<QStringView> out;
    out.reserve(a.lines().size() + (operation == ListOperation::Add || operation == ListOperation::OneOnly
                                        ? b.lines().size()
                                        : 0));
    switch (operation) {
    case ListOperation::AlsoIn:
    case ListOperation::NotIn:
        appendFiltered(out, a, setOf(b.keys(), progress), operation == ListOperation::AlsoIn, progress);
        break;
    case ListOperation::Add:
        out = a.lines();
        meter.checkAt(2);
        appendFiltered(out, b, setOf(a.keys(), progress), false, progress);
        break;
    case ListOperation::OneOnly:
        appendFiltered(out, a, setOf(b.keys(), progress), false, progress);
        meter.checkAt(2);
        appendFiltered(out, b, setOf(a.keys(), progress), false, progress);
        break;
    }
    meter.checkAt(3);
    if (document.isEmpty() && out.empty())
        return CommandResult::unchanged();
    CommandResult result = CommandResult::replaced(joinLines(out, progress));
    meter.finish();
    return result;
}

} // namespace ql
