#include "core/Find.h"
#include "core/Strings.h"
#include "core/TextStatistics.h"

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

CommandResult replaceAllOccurrences(QStringView text, QStringView what, QStringView replacement,
                                    ReplaceAllOptions options, const Progress* progress)
{
    // Case is folded by the same-length ASCII mapping, so positions stay those of text.
    const QString foldedText = options.ignoreCase ? LowerCase(text, progress) : QString();
    const QString foldedWhat = options.ignoreCase ? LowerCase(what) : QString();
    const QStringView haystack = options.ignoreCase ? QStringView(foldedText) : text;
    const QStringView needle = options.ignoreCase ? QStringView(foldedWhat) : what;
    const auto wordAt = [&](qsizetype i) { return i >= 0 && i < text.size() && isWordCharacter(text[i]); };

    ProgressMeter meter(progress, text.size(), ProgressMeter::kUnitStride);
    QString out;
    qsizetype copied = 0; // text before this is in out
    qsizetype from = 0;
    qsizetype count = 0;
    while (!needle.isEmpty()) {
        const qsizetype at = haystack.indexOf(needle, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        meter.at(at);
        if (options.wholeWord && (wordAt(at - 1) || wordAt(at + needle.size()))) {
            from = at + 1;
            continue;
        }
        if (count++ == 0)
            out.reserve(text.size());
        out.append(text.mid(copied, at - copied));
        out.append(replacement);
        copied = from = at + needle.size();
    }
    if (count == 0)
        return CommandResult::refusal(searchNotFoundMessage());
    out.append(text.mid(copied));
    meter.finish();
    return CommandResult::replaced(std::move(out));
}

} // namespace ql
