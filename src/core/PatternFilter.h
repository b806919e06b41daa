#pragma once
// Lines kept, deleted or changed by a Perl-compatible pattern (QRegularExpression: PCRE2 on
// UTF-16, compiled to machine code). Each line is matched on its own, so ^ and $ are its
// ends. A line with an unpaired surrogate is matched as if each were U+FFFD, and written back
// as it was.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <vector>

namespace ql {

class LinePattern {
public:
    // Throws ql::Error for a pattern the matcher refuses, with its reason and offset.
    LinePattern(const QString& pattern, bool ignoreCase);

    // Whether the line holds a match. The matcher gives up on a pattern that backtracks
    // beyond its step limit: then ql::Error names the line (lineNumber from 1).
    bool matches(QStringView line, qsizetype lineNumber) const;
    // Every match in the line replaced (as Replacement::apply writes it); the line itself
    // when nothing matches.
    QString replaced(QStringView line, qsizetype lineNumber, const class Replacement& replacement) const;

    int groupCount() const { return m_expression.captureCount(); }

private:
    QRegularExpressionMatch matchAt(QStringView line, qsizetype lineNumber, QString& scratch) const;

    QRegularExpression m_expression;
};

// A replacement text: $N, ${N} and \N are group N (0 the whole match), $$ a dollar sign and
// \\ a backslash; everything else is itself.
class Replacement {
public:
    // Throws ql::Error when a group beyond the pattern's groupCount is named.
    Replacement(const QString& text, int groupCount);
    void appendTo(QString& out, const QRegularExpressionMatch& match, QStringView line) const;

private:
    struct Piece {
        QString text; // when group < 0
        int group = -1;
    };
    std::vector<Piece> m_pieces;
};

// How many of the document's lines the pattern matches: what keep-matching would keep.
struct MatchCount {
    qsizetype matching = 0;
    qsizetype lines = 0;
};
// Throws as the filters do (a bad pattern, too much backtracking).
MatchCount CountMatchingLines(QStringView document, const QString& pattern, bool ignoreCase,
                              const Progress* progress = nullptr);

// "Deleted line number: N" as the other line deletions.
CommandResult KeepMatchingLines(QStringView document, const QString& pattern, bool ignoreCase,
                                const Progress* progress = nullptr);
CommandResult DeleteMatchingLines(QStringView document, const QString& pattern, bool ignoreCase,
                                  const Progress* progress = nullptr);
// Every line break of the result is CR LF, also those a replacement brings in.
CommandResult ReplaceMatching(QStringView document, const QString& pattern, const QString& replacement,
                              bool ignoreCase, const Progress* progress = nullptr);

} // namespace ql
