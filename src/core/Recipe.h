#pragma once
// Recipes: a chain of text commands, each step written exactly as a quillory-text command
// line ("trim-both", "filter-wanted-text \"pay pal\"", "--locale tr_TR sort-alphabetical").
//
// A recipe file is UTF-8 text (a leading byte-order mark is skipped), one step a line; a
// line is split into words as a POSIX shell splits it, with quoting and nothing else:
//   - blanks (space, tab) separate words;
//   - '...' keeps everything inside as it is; there is no escape inside;
//   - "..." keeps everything inside, except that a backslash before $ ` " or \ stands for
//     that character (any other backslash stays);
//   - outside quotes a backslash stands for the character after it;
//   - quoted pieces and plain ones next to each other make one word ('' and "" an empty one);
//   - # at the start of a word begins a comment up to the end of the line;
//   - nothing is expanded: $, *, ~ and the like are plain characters; a backslash at the end of
//     a line is refused (a step cannot go on to the next line).
// Blank lines and comment lines are no steps. Every step is checked (the command known,
// every value good) before the first one runs.
#include "core/Error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace ql {

struct RecipeStep {
    int line = 0;        // 1-based line of the recipe file; the step's number in a chain
    QString localeName;  // the step's own --locale, empty for the run's
    QString command;
    QStringList arguments;
};

// A step that cannot be read: where and why.
class RecipeError : public Error {
public:
    RecipeError(int line, QString reason)
        : Error(QStringLiteral("line %1: %2").arg(line).arg(reason)), m_line(line), m_reason(std::move(reason)) {}
    int line() const { return m_line; }
    const QString& reason() const { return m_reason; }

private:
    int m_line;
    QString m_reason;
};

// The words of one line, as described above. Throws ql::Error for an unterminated quote or
// a backslash at the end.
QStringList splitShellWords(QStringView line);

// One word as a recipe line writes it, so that splitShellWords reads it back: as it is when
// nothing in it needs quoting, else in single quotes (a ' inside as '\''). Throws ql::Error
// for a word with a line break, which no recipe line can hold.
QString shellQuoted(const QString& word);
// A step's words as its line of a recipe file.
QString recipeLine(const QStringList& words);

// A step from its words: "--locale NAME" may come first, then the command and its arguments,
// which are checked against the command's description. Throws ql::Error naming what is wrong.
RecipeStep recipeStep(QStringList words, int line);

// Every step of a recipe file's bytes. Throws RecipeError for the first line that is not
// UTF-8, cannot be split, or names a step that cannot run; an empty recipe is refused at line 1.
std::vector<RecipeStep> parseRecipe(QByteArrayView bytes);

// Steps given on one command line, separated by a lone "+": a word of two or more "+" and
// nothing else stands for itself with one "+" fewer ("++" is the argument "+"). Throws
// RecipeError naming the step by its number.
std::vector<RecipeStep> chainSteps(const QStringList& words);

} // namespace ql
