/*
 * Builds new documents from the lines of one. CombineLines joins trimmed lines into one line,
 * surroundLines puts a text before or after every line, and separate follows each row with an
 * empty line. runSeparateMode sends a dialog mode to one of the first three. Each reports progress
 * and returns the whole new text, or a refusal or no change on empty input.
 */
#include "core/CombineLines.h"
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Strings.h"

namespace ql {

// Matches exact, case-sensitive names. Anything else, the empty name included, is Other.
SeparateMode separateModeFromName(QStringView name)
{
    if (name == u"separate")
        return SeparateMode::Separate;
    if (name == u"insertbeginning")
        return SeparateMode::InsertBeginning;
    if (name == u"insertend")
        return SeparateMode::InsertEnd;
    return SeparateMode::Other;
}

// Example: the lines " a " and "b" with ", " give "a, b" followed by CR LF.
CommandResult CombineLines(QStringView document, QStringView separator, const Progress* progress)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    if (document.isEmpty())
        return CommandResult::refusal(noLinesMessage());
    QString combined;
    combined.reserve(document.size());
    bool first = true;
    forEachLine(document, [&](QStringView l) {
        if (!first)
            combined.append(separator);
        first = false;
        combined.append(TrimView(l));
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    combined.append(QLatin1String("\r\n"));
    return CommandResult::replaced(combined);
}

namespace {
// Every line between before and after, joined.
CommandResult surroundLines(QStringView document, QStringView before, QStringView after,
                            const Progress* progress)
{
    // A zero-sized meter is finished even here, so a progress display ends before the refusal is
    // returned.
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::refusal(noLinesMessage());
    }
    const std::vector<QStringView> lines = splitLineViews(document);
    ProgressMeter meter(progress, qint64(lines.size()));
    // Reserves per line the two texts plus CR LF, on top of the document's own size.
    const qsizetype extra = before.size() + after.size() + 2;
    QString out;
    out.reserve(document.size() + qsizetype(lines.size()) * extra);
    for (QStringView l : lines) {
        out.append(before);
        out.append(l);
        out.append(after);
        out.append(QLatin1String("\r\n"));
        meter.step();
    }
    meter.finish();
    return CommandResult::replaced(out);
}
} // namespace

CommandResult InsertAtBeginning(QStringView document, QStringView text, const Progress* progress)
{
    return surroundLines(document, text, {}, progress);
}

CommandResult InsertAtEnd(QStringView document, QStringView text, const Progress* progress)
{
    return surroundLines(document, {}, text, progress);
}

CommandResult runSeparateMode(SeparateMode mode, QStringView document, QStringView text,
                              const Progress* progress)
{
    switch (mode) {
    case SeparateMode::Separate:
        return CombineLines(document, text, progress);
    case SeparateMode::InsertBeginning:
        return InsertAtBeginning(document, text, progress);
    case SeparateMode::InsertEnd:
        return InsertAtEnd(document, text, progress);
    case SeparateMode::Other:
        break;
    }
    // The meter is finished even though nothing was done.
    ProgressMeter(progress, 0).finish();
    return CommandResult::unchanged();
}

namespace {
// Rows is a QStringList or a vector of views, and each row is held as a view. The rows outlive
// joinLines because they arrive by const reference. An empty QStringView becomes the empty line
// after each row, so two rows give four lines.
template <class Rows>
CommandResult separate(const Rows& rows, const Progress* progress)
{
    ProgressMeter meter(progress, qint64(rows.size()));
    if (rows.empty())
        return CommandResult::unchanged();
    std::vector<QStringView> out;
    out.reserve(rows.size() * 2);
    for (const auto& r : rows) {
        out.push_back(r);
        out.push_back(QStringView());
        meter.step();
    }
    meter.finish();
    return CommandResult::replaced(joinLines(out));
}
} // namespace

CommandResult SeparateRows(const QStringList& rows, const Progress* progress)
{
    return separate(rows, progress);
}
// The line views point into document, which stays alive until joinLines has built the result.
CommandResult SeparateLines(QStringView document, const Progress* progress)
{
    return separate(splitLineViews(document), progress);
}

// Runs without progress.
CommandResult SeparateLines(QStringView document) { return SeparateLines(document, nullptr); }

} // namespace ql
