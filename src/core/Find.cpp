#include "core/Find.h"
#include "core/Strings.h"

namespace ql {

QString searchNotFoundMessage() { return QStringLiteral("Search String Not Found!"); }

std::optional<TextRange> findNext(QStringView text, qsizetype selStart, qsizetype selLength,
                                  QStringView what)
{
    const qsizetype start = qBound<qsizetype>(0, selStart + selLength, text.size());
    const int p = Pos(what, text.mid(start));
    if (p == 0)
        return std::nullopt;
    return TextRange{start + p - 1, what.size()};
}

std::optional<ReplaceStep> replaceNext(QStringView text, qsizetype selStart, qsizetype selLength,
                                       QStringView what, QStringView replacement)
{
    const auto found = findNext(text, selStart, selLength, what);
    if (!found)
        return std::nullopt;
    return ReplaceStep{*found, found->start + replacement.size()};
}

} // namespace ql
