#include "core/CombineLines.h"
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Strings.h"

namespace ql {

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

CommandResult CombineLines(QStringView document, QStringView separator)
{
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
    });
    combined.append(QLatin1String("\r\n"));
    return CommandResult::replaced(combined);
}

namespace {
// Every line between before and after, joined.
CommandResult surroundLines(QStringView document, QStringView before, QStringView after)
{
    if (document.isEmpty())
        return CommandResult::refusal(noLinesMessage());
    const std::vector<QStringView> lines = splitLineViews(document);
    const qsizetype extra = before.size() + after.size() + 2;
    QString out;
    out.reserve(document.size() + qsizetype(lines.size()) * extra);
    for (QStringView l : lines) {
        out.append(before);
        out.append(l);
        out.append(after);
        out.append(QLatin1String("\r\n"));
    }
    return CommandResult::replaced(out);
}
} // namespace

CommandResult InsertAtBeginning(QStringView document, QStringView text)
{
    return surroundLines(document, text, {});
}

CommandResult InsertAtEnd(QStringView document, QStringView text)
{
    return surroundLines(document, {}, text);
}

CommandResult runSeparateMode(SeparateMode mode, QStringView document, QStringView text)
{
    switch (mode) {
    case SeparateMode::Separate:
        return CombineLines(document, text);
    case SeparateMode::InsertBeginning:
        return InsertAtBeginning(document, text);
    case SeparateMode::InsertEnd:
        return InsertAtEnd(document, text);
    case SeparateMode::Other:
        break;
    }
    return CommandResult::unchanged();
}

namespace {
template <class Rows>
CommandResult separate(const Rows& rows)
{
    if (rows.empty())
        return CommandResult::unchanged();
    std::vector<QStringView> out;
    out.reserve(rows.size() * 2);
    for (const auto& r : rows) {
        out.push_back(r);
        out.push_back(QStringView());
    }
    return CommandResult::replaced(joinLines(out));
}
} // namespace

CommandResult SeparateRows(const QStringList& rows) { return separate(rows); }
CommandResult SeparateLines(QStringView document) { return separate(splitLineViews(document)); }

} // namespace ql
