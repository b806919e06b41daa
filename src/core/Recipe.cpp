/*
 * Turns recipe text into checked steps. The bytes are decoded as UTF-8 and split into lines, and
 * each line is split into shell-style words. recipeStep then validates each word list's locale,
 * command and arguments and turns it into a RecipeStep. chainSteps builds the same steps from one
 * command line's words, cut at "+". shellQuoted and recipeLine work the other way, writing words
 * so that splitShellWords reads them back. Errors from a line or step are rethrown as RecipeError,
 * which carries that line or step number.
 */
#include "core/Recipe.h"
#include "core/CommandParameters.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <QStringDecoder>

namespace ql {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The 1-based line of bytes on which the first byte that is not UTF-8 stands; breaks are
// counted as splitLines counts them (CR LF, lone CR, lone LF).
int lineOfBadUtf8(QByteArrayView bytes)
{
    // Each line is decoded alone by a fresh stateless decoder, so an error is pinned to the first
    // line whose bytes fail by themselves.
    int line = 1;
    qsizetype start = 0;
    const auto bad = [&](qsizetype end) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8(bytes.sliced(start, end - start)); // decoding happens on conversion
        return utf8.hasError();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        // The slice before this break is checked before the break is consumed; a CR LF is then
        // stepped over as one break, so it counts as one line.
        if (bad(i))
            return line;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++line;
    }
    // The last line has no break after it and is not checked here; it is reached only when the
    // caller already saw an error and no earlier line holds it.
    return line;
}

} // namespace

QStringList splitShellWords(QStringView line)
{
    QStringList words;
    QString word;
    bool inWord = false; // a quoted empty piece makes a word too
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (isBlank(c)) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('#') && !inWord) {
            break;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 >= n)
                throw Error(QStringLiteral("A backslash ends the line (a step cannot go on to the next line)"));
            // Outside quotes the backslash takes the next character literally, even a blank or a
            // quote.
            word += line[++i];
            inWord = true;
        } else if (c == QLatin1Char('\'')) {
            // Single quotes allow no escapes: the piece runs to the next quote, and i jumps there
            // so the loop resumes after it.
            const qsizetype close = line.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                throw Error(QStringLiteral("Unterminated single quote"));
            word += line.mid(i + 1, close - i - 1);
            i = close;
            inWord = true;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            for (; j < n && line[j] != QLatin1Char('"'); ++j) {
                if (line[j] == QLatin1Char('\\') && j + 1 < n
                    && QStringView(u"$`\"\\").contains(line[j + 1]))
                    ++j;
                word += line[j];
            }
            if (j >= n)
                throw Error(QStringLiteral("Unterminated double quote"));
            i = j;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // A word still open at the end of the line is kept, even one made only of '' or "".
    if (inWord)
        words << word;
    return words;
}

QString shellQuoted(const QString& word)
{
    if (word.contains(QLatin1Char('\r')) || word.contains(QLatin1Char('\n')))
        throw Error(QStringLiteral("A recipe step cannot hold a line break"));
    // Only a non-empty word made of these characters stays bare; the empty word must become '' to
    // survive as a word when read back.
    const bool plain = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringView(u"-_.,:/=@%+").contains(c);
    });
    if (plain)
        return word;
    QString quoted = QStringLiteral("'");
    for (const QChar c : word)
        quoted += c == QLatin1Char('\'') ? QStringLiteral("'\\''") : QString(c);
    return quoted + QLatin1Char('\'');
}

QString recipeLine(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted << shellQuoted(word);
    return quoted.join(QLatin1Char(' '));
}

RecipeStep recipeStep(QStringList words, int line)
{
    RecipeStep step;
    step.line = line;
    // Options are read only while the first word starts with "--". --locale may come more than
    // once; each name is checked at once, and the last one wins.
    while (!words.isEmpty() && words.first().startsWith(QLatin1String("--"))) {
        const QString option = words.takeFirst();
        if (option != QLatin1String("--locale"))
            throw Error(QStringLiteral("Unknown option: %1 (a step takes only --locale before its command)").arg(option));
        if (words.isEmpty())
            throw Error(QStringLiteral("Missing value for %1").arg(option));
        step.localeName = words.takeFirst();
        localeFromName(step.localeName); // throws for a name that names nothing known
    }
    if (words.isEmpty())
        throw Error(QStringLiteral("No command given"));
    step.command = words.takeFirst();
    const CommandDescription* description = findCommandDescription(step.command);
    if (!description)
        throw Error(QStringLiteral("Unknown command: %1; see quillory-text --help").arg(step.command));
    // The words are validated against the description here, so a bad value fails now rather than
    // when the step runs; the step keeps the words as given.
    parseArguments(*description, words);
    step.arguments = std::move(words);
    return step;
}

std::vector<RecipeStep> parseRecipe(QByteArrayView bytes)
{
    // A leading UTF-8 byte-order mark is dropped before decoding, so it is neither text nor a
    // decoding error.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    // The whole text is decoded once, and it is scanned again line by line only to find where the
    // failure is.
    if (utf8.hasError())
        throw RecipeError(lineOfBadUtf8(bytes), QStringLiteral("Not UTF-8 text"));

    std::vector<RecipeStep> steps;
    int line = 0;
    for (const QStringView row : splitLineViews(text)) {
        ++line;
        // A RecipeError is passed on unchanged, keeping its own line; any other Error is given the
        // current 1-based line number.
        try {
            const QStringList words = splitShellWords(row);
            if (!words.isEmpty())
                steps.push_back(recipeStep(words, line));
        } catch (const RecipeError&) {
            throw;
        } catch (const Error& e) {
            throw RecipeError(line, e.text());
        }
    }
    if (steps.empty())
        throw RecipeError(1, QStringLiteral("The recipe has no step"));
    return steps;
}

std::vector<RecipeStep> chainSteps(const QStringList& words)
{
    std::vector<RecipeStep> steps;
    QStringList current;
    // Steps are numbered from 1 by their place in the chain. An empty word list, from a leading
    // "+", two "+" in a row or no words at all, makes recipeStep throw "No command given".
    const auto endStep = [&] {
        const int number = int(steps.size()) + 1;
        try {
            steps.push_back(recipeStep(current, number));
        } catch (const Error& e) {
            throw RecipeError(number, e.text());
        }
        current.clear();
    };
    for (const QString& word : words) {
        if (word == QLatin1String("+")) {
            endStep();
            continue;
        }
        // A word of two or more pluses and nothing else loses one: "++" is passed on as "+" and
        // "+++" as "++". A lone "+" never gets here.
        const bool pluses = word.size() > 1 && std::all_of(word.begin(), word.end(), [](QChar c) { return c == QLatin1Char('+'); });
        current << (pluses ? word.mid(1) : word);
    }
    // The last step has no "+" after it, so it is ended here; a trailing "+" therefore leaves an
    // empty step, which is an error.
    endStep();
    return steps;
}

} // namespace ql
