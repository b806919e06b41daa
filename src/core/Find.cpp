#include "core/Find.h"

#include <functional>

namespace ql {

namespace {

// The first occurrence of what in the text that pieces hands over in order, piece by piece,
// starting at position start. An occurrence across a seam is looked for in the last units of
// the pieces before it joined to the first units of the next.
using Pieces = std::function<void(const std::function<bool(QStringView)>& piece)>;

std::optional<TextRange> firstFrom(qsizetype start, const Pieces& pieces, QStringView what)
{
    if (what.isEmpty())
        return std::nullopt;
    const qsizetype keep = what.size() - 1; // an occurrence across a seam starts in these
    QString tail;                            // the last units before the current piece
    qsizetype at = start;                    // where the current piece starts
    std::optional<TextRange> found;
    pieces([&](QStringView piece) {
        if (!tail.isEmpty()) {
            QString joint = tail;
            joint.append(piece.left(keep));
            const qsizetype i = joint.indexOf(what, 0, Qt::CaseSensitive);
            if (i >= 0) {
                found = TextRange{at - tail.size() + i, what.size()};
                return false;
            }
        }
        const qsizetype i = piece.indexOf(what, 0, Qt::CaseSensitive);
        if (i >= 0) {
            found = TextRange{at + i, what.size()};
            return false;
        }
        if (piece.size() >= keep)
            tail = piece.right(keep).toString();
        else
            tail = tail.append(piece).right(keep);
        at += piece.size();
        return true;
    });
    return found;
}

std::optional<ReplaceStep> replaceStep(const std::optional<TextRange>& found, QStringView replacement)
{
    if (!found)
        return std::nullopt;
    return ReplaceStep{*found, found->start + replacement.size()};
}

} // namespace

QString searchNotFoundMessage() { return QStringLiteral("Search String Not Found!"); }

std::optional<TextRange> findNext(QStringView text, qsizetype selStart, qsizetype selLength,
                                  QStringView what)
{
    const qsizetype start = qBound<qsizetype>(0, selStart + selLength, text.size());
    return firstFrom(start, [&](const auto& piece) { piece(text.mid(start)); }, what);
}

std::optional<TextRange> findNext(const TextSnapshot& text, qsizetype selStart, qsizetype selLength,
                                  QStringView what)
{
    const qsizetype start = qBound<qsizetype>(0, selStart + selLength, text.size());
    return firstFrom(
        start, [&](const auto& piece) { text.forEachChunk(start, text.size() - start, piece); }, what);
}

std::optional<ReplaceStep> replaceNext(QStringView text, qsizetype selStart, qsizetype selLength,
                                       QStringView what, QStringView replacement)
{
    return replaceStep(findNext(text, selStart, selLength, what), replacement);
}

std::optional<ReplaceStep> replaceNext(const TextSnapshot& text, qsizetype selStart, qsizetype selLength,
                                       QStringView what, QStringView replacement)
{
    return replaceStep(findNext(text, selStart, selLength, what), replacement);
}

} // namespace ql
