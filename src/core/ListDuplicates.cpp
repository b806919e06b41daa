/*
 * Finds lines whose keys under LineMatch are equal, then deletes some of them or counts them.
 * GroupedLines first builds the keys, then numbers each distinct key by its first occurrence,
 * giving per-line and per-group arrays. Each command either passes a per-line predicate on those
 * arrays to keepLines, which joins the kept lines, or writes the counts itself. Every path ends by
 * finishing the meter that GroupedLines started.
 */
#include "core/ListDuplicates.h"
#include "core/LineCleanup.h"
#include "core/LineList.h"
#include "core/Strings.h"
#include "core/ViewSet.h"

#include <algorithm>

namespace ql {

namespace {

// Which distinct key every line has (its place among the keys in order of first occurrence)
// and how often each key occurs.
struct Groups {
    // Indexed by line; size and firstLine are indexed by group.
    std::vector<quint32> ofLine;
    std::vector<quint32> size;
    std::vector<quint32> firstLine;
};

Groups groupsOf(const LineKeys& keys, const Progress* progress)
{
    const std::vector<QStringView>& k = keys.keys();
    ProgressMeter meter(progress, qint64(k.size()));
    Groups g;
    g.ofLine.reserve(k.size());
    ViewSet seen(k.size());
    for (size_t i = 0; i < k.size(); ++i) {
        // Pushing on insertion keeps size and firstLine indexed by group, which relies on a new
        // key getting the next index; for keys a, b, a this gives ofLine 0,1,0, size 2,1 and
        // firstLine 0,1.
        const ViewSet::Found found = seen.insertIndexed(k[i]);
        if (found.inserted) {
            g.size.push_back(0);
            g.firstLine.push_back(quint32(i));
        }
        ++g.size[found.index];
        g.ofLine.push_back(quint32(found.index));
        meter.step();
    }
    meter.finish();
    return g;
}

// The document's lines and their keys grouped: making the keys is the first half of the
// way, grouping them the second; what the command writes is the last step.
class GroupedLines {
public:
    // The meter spans twice the document length plus one; key making reports into the first length
    // and grouping into the second.
    GroupedLines(QStringView document, const LineMatch& match, const Progress* progress)
        : m_meter(progress, 2 * qint64(document.size()) + 1),
          m_keys(document, match, ProgressPhase(progress, 0, document.size(), 2 * qint64(document.size()) + 1).get()),
          m_groups(groupsOf(m_keys, ProgressPhase(progress, document.size(), document.size(),
                                                  2 * qint64(document.size()) + 1)
                                        .get()))
    {
    }
    const LineKeys& keys() const { return m_keys; }
    const Groups& groups() const { return m_groups; }
    void finish() { m_meter.finish(); }

private:
    ProgressMeter m_meter;
    // Declared between m_meter and m_groups because members are built in declaration order, and
    // m_groups is built from m_keys.
    LineKeys m_keys;
    Groups m_groups;
};

// The lines for which keep(i) holds, and how many were deleted.
template <class Keep>
CommandResult keepLines(GroupedLines& grouped, const Progress* progress, Keep&& keep)
{
    const std::vector<QStringView>& lines = grouped.keys().lines();
    // An empty document stays unchanged and reports zero deletions; otherwise the text is replaced
    // even when every line is kept.
    if (lines.empty()) {
        grouped.finish();
        return CommandResult::unchanged(deletedLinesMessage(0));
    }
    std::vector<QStringView> kept;
    kept.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (keep(i))
            kept.push_back(lines[i]);
    }
    CommandResult result = CommandResult::replaced(joinLines(kept, progress),
                                                   deletedLinesMessage(qsizetype(lines.size() - kept.size())));
    grouped.finish();
    return result;
}

bool matchesExactly(const LineMatch& m) { return !m.ignoreCase && !m.trim && !m.ignoreSpaces; }

} // namespace

CommandResult DeleteSameLines(QStringView document, const LineMatch& match, bool keepLast, const Progress* progress)
{
    // Exact matching that keeps the first copy is handed to the overload without match options,
    // with no grouping here.
    if (matchesExactly(match) && !keepLast)
        return DeleteSameLines(document, progress);
    GroupedLines grouped(document, match, progress);
    const Groups& g = grouped.groups();
    if (!keepLast)
        return keepLines(grouped, progress, [&](size_t i) { return g.firstLine[g.ofLine[i]] == i; });
    std::vector<quint32> lastLine(g.size.size());
    for (size_t i = 0; i < g.ofLine.size(); ++i)
        lastLine[g.ofLine[i]] = quint32(i);
    return keepLines(grouped, progress, [&](size_t i) { return lastLine[g.ofLine[i]] == i; });
}

CommandResult KeepUniqueLines(QStringView document, const LineMatch& match, const Progress* progress)
{
    GroupedLines grouped(document, match, progress);
    const Groups& g = grouped.groups();
    return keepLines(grouped, progress, [&](size_t i) { return g.size[g.ofLine[i]] == 1; });
}

CommandResult KeepRepeatedLines(QStringView document, const LineMatch& match, const Progress* progress)
{
    GroupedLines grouped(document, match, progress);
    const Groups& g = grouped.groups();
    return keepLines(grouped, progress, [&](size_t i) {
        const quint32 group = g.ofLine[i];
        return g.size[group] > 1 && g.firstLine[group] == i;
    });
}

CommandResult CountLines(QStringView document, const LineMatch& match, const Progress* progress)
{
    GroupedLines grouped(document, match, progress);
    const Groups& g = grouped.groups();
    const std::vector<QStringView>& lines = grouped.keys().lines();
    if (lines.empty()) {
        grouped.finish();
        return CommandResult::unchanged();
    }
    std::vector<quint32> order(g.size.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    // Groups start in first-occurrence order, and the stable sort by descending size keeps that
    // order among equal counts; for a, b, a, b, c the rows are a, b, c with counts 2, 2, 1.
    std::stable_sort(order.begin(), order.end(), [&g](quint32 a, quint32 b) { return g.size[a] > g.size[b]; });
    QString out;
    qsizetype total = 0;
    for (quint32 group : order)
        total += lines[g.firstLine[group]].size() + 14;
    out.reserve(total);
    StopCheck stop(progress);
    for (quint32 group : order) {
        stop.step();
        out += QString::number(g.size[group]);
        out += QLatin1Char('\t');
        // The line written is the group's first line as it occurs, not its key.
        out += lines[g.firstLine[group]];
        out += QLatin1String("\r\n");
    }
    grouped.finish();
    return CommandResult::replaced(out);
}

} // namespace ql
