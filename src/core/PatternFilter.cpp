/*
 * Compiles a pattern once per command and applies it line by line to filter, count and replace.
 * LinePattern wraps the expression: its matchAt matches a repaired copy when a line holds lone
 * surrogates, and turns an invalid match into an error that names the line. Replacement parses the
 * replacement text once into literal pieces and group references, and appendTo assembles the
 * output for each match. forEachMatch drives the keep, delete and count commands over every line,
 * while ReplaceMatching walks the lines itself and normalizes the line breaks of its result.
 */
#include "core/PatternFilter.h"
#include "core/Error.h"
#include "core/LineCleanup.h"
#include "core/LineList.h"
#include "core/Strings.h"

namespace ql {

namespace {

// Whether every surrogate of s is half of a pair: what the matcher needs to read it.
bool wellFormed(QStringView s)
{
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    for (; p < end; ++p) {
        if (!QChar::isSurrogate(*p))
            continue;
        // A high surrogate followed by a low one is stepped over as a pair; a low one on its own,
        // or a high one at the end or before anything but a low one, fails.
        if (!QChar::isHighSurrogate(*p) || p + 1 == end || !QChar::isLowSurrogate(p[1]))
            return false;
        ++p;
    }
    return true;
}

// The line with each unpaired surrogate made U+FFFD: the same length, so every offset of a
// match is an offset into the line.
QString repaired(QStringView s)
{
    // The line is copied, so the document's view stays as it was; a valid pair is skipped whole,
    // so only lone halves change.
    QString r = s.toString();
    char16_t* p = reinterpret_cast<char16_t*>(r.data());
    const qsizetype n = r.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            ++i;
        else if (QChar::isSurrogate(p[i]))
            p[i] = u'\uFFFD';
    }
    return r;
}

[[noreturn]] void tooMuchBacktracking(qsizetype lineNumber)
{
    // Thrown for the first line on which the matcher gives up; it leaves the command before any
    // result is returned.
    throw Error(QStringLiteral("The pattern backtracks too much on line %1: the matcher gave up and nothing "
                               "was changed. A pattern without nested repeats, such as (a+)+, avoids this")
                    .arg(lineNumber));
}

} // namespace

namespace {

// \w, \d, \b and the POSIX classes take every script's letters and digits, as Perl does on
// text: without this they know only ASCII, and \w+ stops inside a word such as "Çağla".
QRegularExpression::PatternOptions patternOptions(bool ignoreCase)
{
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        o |= QRegularExpression::CaseInsensitiveOption;
    return o;
}

} // namespace

LinePattern::LinePattern(const QString& pattern, bool ignoreCase)
    : m_expression(pattern, patternOptions(ignoreCase))
{
    // Validity is checked before optimize, so a bad pattern throws with the matcher's own message
    // and offset.
    if (!m_expression.isValid())
        throw Error(QStringLiteral("Invalid pattern %1: %2 (at offset %3)")
                        .arg(pattern, m_expression.errorString())
                        .arg(m_expression.patternErrorOffset()));
    m_expression.optimize();
}

QRegularExpressionMatch LinePattern::matchAt(QStringView line, qsizetype lineNumber, QString& scratch) const
{
    QStringView subject = line;
    // A copy is made only for a line with a lone surrogate; other lines are matched in place.
    // scratch owns the copy, so the match's subject lives as long as the caller keeps scratch.
    if (!wellFormed(line)) {
        scratch = repaired(line);
        subject = scratch;
    }
    // DontCheckSubjectStringMatchOption skips the matcher's own UTF-16 check, which wellFormed and
    // repaired have already made hold.
    QRegularExpressionMatch m = m_expression.match(subject, 0, QRegularExpression::NormalMatch,
                                                   QRegularExpression::DontCheckSubjectStringMatchOption);
    // Qt reports the matcher's errors (its step or stack limit) only as an invalid match.
    if (!m.isValid())
        tooMuchBacktracking(lineNumber);
    return m;
}

bool LinePattern::matches(QStringView line, qsizetype lineNumber) const
{
    QString scratch;
    return matchAt(line, lineNumber, scratch).hasMatch();
}

QString LinePattern::replaced(QStringView line, qsizetype lineNumber, const Replacement& replacement) const
{
    QString scratch;
    // The first match both settles the no-match case cheaply and raises any backtracking error
    // before output is built.
    const QRegularExpressionMatch first = matchAt(line, lineNumber, scratch);
    if (!first.hasMatch())
        return line.toString();
    // A null scratch means matchAt matched the line itself; otherwise the repaired copy is
    // iterated, so the offsets agree with the first match's.
    const QStringView subject = scratch.isNull() ? line : QStringView(scratch);
    QString out;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = m_expression.globalMatch(
        subject, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between matches comes from the original line; offsets line up because repair keeps
        // the length. With pattern a, replacement x and line "bab": "b", then "x", done becomes 2,
        // then the tail "b".
        out += line.mid(done, m.capturedStart() - done);
        replacement.appendTo(out, m, line);
        done = m.capturedEnd();
    }
    // The iteration also ends on a matcher error: one more look from the last match tells.
    if (done < subject.size()
        && !m_expression.match(subject, done, QRegularExpression::NormalMatch,
                               QRegularExpression::DontCheckSubjectStringMatchOption)
                .isValid())
        tooMuchBacktracking(lineNumber);
    out += line.mid(done);
    return out;
}

Replacement::Replacement(const QString& text, int groupCount)
{
    QString literal;
    // Adjacent literal characters gather in literal and become one piece when a group reference or
    // the end arrives: "<$1>" with one group gives "<", group 1, ">".
    auto flush = [&] {
        if (!literal.isEmpty())
            m_pieces.push_back({literal, -1});
        literal.clear();
    };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool dollar = c == u'$';
        if ((dollar || c == u'\\') && i + 1 < n) {
            const QChar next = text[i + 1];
            if (next == c) {
                literal += c;
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            const bool braced = dollar && next == u'{';
            if (braced)
                ++j;
            const qsizetype digitsFrom = j;
            while (j < n && isDigit(text[j]))
                ++j;
            // An unclosed "${12" is no reference: the $ stays literal and the characters after it
            // are read as text in later passes.
            const bool closed = !braced || (j < n && text[j] == u'}');
            if (j > digitsFrom && closed) {
                bool ok = false;
                const int group = text.mid(digitsFrom, j - digitsFrom).toInt(&ok);
                // toInt fails for a number too large for int, which is reported the same way as a
                // group beyond the count.
                if (!ok || group > groupCount)
                    throw Error(QStringLiteral("The replacement names group %1, but the pattern has %2")
                                    .arg(text.mid(digitsFrom, j - digitsFrom))
                                    .arg(groupCount));
                flush();
                m_pieces.push_back({QString(), group});
                // For ${N}, i lands on the closing brace; for $N or \N, on the last digit; the
                // loop's ++i then moves past it.
                i = braced ? j : j - 1;
                continue;
            }
        }
        literal += c;
    }
    flush();
}

void Replacement::appendTo(QString& out, const QRegularExpressionMatch& match, QStringView line) const
{
    for (const Piece& p : m_pieces) {
        if (p.group < 0) {
            out += p.text;
        } else if (match.capturedStart(p.group) >= 0) {
            // From the line itself, not the matched copy: every character comes back as it was.
            out += line.mid(match.capturedStart(p.group), match.capturedLength(p.group));
        }
    }
}

namespace {

// Calls fn(line, whether it matches) for every line of document; the number of lines.
template <typename Fn>
qsizetype forEachMatch(QStringView document, const QString& pattern, bool ignoreCase, const Progress* progress, Fn fn)
{
    // The pattern is compiled before any line is read, so an invalid one throws even for an empty
    // document.
    const LinePattern re(pattern, ignoreCase);
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    qsizetype total = 0;
    forEachLine(document, [&](QStringView l) {
        // total counts lines from 1, which is the number tooMuchBacktracking reports.
        ++total;
        fn(l, re.matches(l, total));
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    return total;
}

CommandResult filterLines(QStringView document, const QString& pattern, bool ignoreCase, bool keepMatches,
                          const Progress* progress)
{
    std::vector<QStringView> kept;
    const qsizetype total = forEachMatch(document, pattern, ignoreCase, progress, [&](QStringView l, bool matched) {
        // keepMatches decides which side survives: keep-matching keeps the matching lines,
        // delete-matching the rest.
        if (matched == keepMatches)
            kept.push_back(l);
    });
    // When no line was visited, the document is left as it is and 0 deleted lines are reported.
    if (total == 0)
        return CommandResult::unchanged(deletedLinesMessage(0));
    // The deleted count is total minus kept: 10 lines with 3 kept reports 7.
    return CommandResult::replaced(joinLines(kept, progress), deletedLinesMessage(total - qsizetype(kept.size())));
}

} // namespace

MatchCount CountMatchingLines(QStringView document, const QString& pattern, bool ignoreCase, const Progress* progress)
{
    MatchCount count;
    count.lines = forEachMatch(document, pattern, ignoreCase, progress,
                               [&](QStringView, bool matched) { count.matching += matched ? 1 : 0; });
    return count;
}

CommandResult KeepMatchingLines(QStringView document, const QString& pattern, bool ignoreCase,
                                const Progress* progress)
{
    return filterLines(document, pattern, ignoreCase, true, progress);
}

CommandResult DeleteMatchingLines(QStringView document, const QString& pattern, bool ignoreCase,
                                  const Progress* progress)
{
    return filterLines(document, pattern, ignoreCase, false, progress);
}

CommandResult ReplaceMatching(QStringView document, const QString& pattern, const QString& replacementText,
                              bool ignoreCase, const Progress* progress)
{
    // The pattern and the replacement are both checked before the empty-document test, so bad
    // input throws even when nothing would change.
    const LinePattern re(pattern, ignoreCase);
    const Replacement replacement(replacementText, re.groupCount());
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    if (document.isEmpty())
        return CommandResult::unchanged();
    QString out;
    out.reserve(document.size() + document.size() / 8);
    qsizetype number = 0;
    forEachLine(document, [&](QStringView l) {
        // Each line is rebuilt and followed by CR LF, the last one included.
        out += re.replaced(l, ++number, replacement);
        out += QLatin1String("\r\n");
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    // Line breaks brought in by the replacement text are brought to CR LF along with the rest.
    return CommandResult::replaced(normalizeLineBreaks(std::move(out)));
}

} // namespace ql
