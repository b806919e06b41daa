// The line commands through the built quillory-text, UTF-8 in and out.
#include "CliRunner.h"

#include <gtest/gtest.h>

namespace {

// Uses the same fixed en_US locale as the other command tests, so messages do not follow the test
// machine's settings.
CliRun runLines(const QStringList& args, const QByteArray& input)
{
    return runCli(QStringList{QStringLiteral("--locale"), QStringLiteral("en_US")} + args, input);
}

} // namespace

// Every output ends each line with CR LF, the last one too, whatever breaks the input had. A final
// break adds no empty line, so the reverse-lines input holds a, b and one empty line.
TEST(LineCommandsCli, Commands)
{
    const struct {
        QStringList args;
        QByteArray input;
        QByteArray out;
    } cases[] = {
        {{"reverse-lines"}, "a\nb\n\n", "\r\nb\r\na\r\n"},
        {{"reverse-line-contents"}, "abc\n\nçx", "cba\r\n\r\nxç\r\n"},
        // One case per command that no other command passes; the order of ties and of
        // letter cases is the line-order tests' to check.
        {{"sort-alphabetical"}, "b\nC\na", "a\r\nb\r\nC\r\n"},
        {{"sort-by-length"}, "ccc\na\nbb", "a\r\nbb\r\nccc\r\n"},
        {{"randomize-lines", "--seed", "12345"}, "a\nb\nc\nd\ne\n", "e\r\nb\r\nc\r\nd\r\na\r\n"},
        {{"combine-lines"}, " a \nb\n\nc", "a, b, , c\r\n"},
        {{"combine-lines", ""}, "a\n b", "ab\r\n"},
        {{"combine-lines", " | "}, "a\nb", "a | b\r\n"},
        {{"separate-lines"}, "a\nb", "a\r\n\r\nb\r\n\r\n"},
        {{"insert-beginning", "- "}, "x\n\ny", "- x\r\n- \r\n- y\r\n"},
        {{"insert-end", ";"}, "x\ny", "x;\r\ny;\r\n"},
        // The breaks of the inserted text become CR LF, as every break of a new document does.
        {{"insert-end", "x\ny"}, "a", "ax\r\ny\r\n"},
        {{"insert-beginning", "x\ry"}, "a\nb", "x\r\nya\r\nx\r\nyb\r\n"},
        {{"insert-end", "p\r\nq\n\rr"}, "a", "ap\r\nq\r\n\r\nr\r\n"},
        {{"number-lines"}, "a\n\nb", "1. a\r\n2. \r\n3. b\r\n"},
        {{"append-numbers", "3", "1"}, "x", "x\r\n3\r\n2\r\n1\r\n"},
        {{"append-numbers", "40000", "32766"}, "", "32767\r\n32766\r\n"},
        // What is no integer counts as 0; the command cannot fail on its numbers.
        {{"append-numbers", "abc", "2"}, "x", "x\r\n0\r\n1\r\n2\r\n"},
        {{"append-numbers", "1", "two"}, "abc", "abc\r\n1\r\n0\r\n"},
        {{"append-numbers", "", "-1"}, "", "0\r\n-1\r\n"},
        {{"append-numbers", "99999999999", "1"}, "", "0\r\n1\r\n"},
        {{"append-numbers", "-40000", "-32766"}, "", "-32767\r\n-32766\r\n"},
        {{"append-numbers", "$3", "0x1"}, "", "3\r\n2\r\n1\r\n"},
        {{"append-numbers", " 2", "-1"}, "", "2\r\n1\r\n0\r\n-1\r\n"},
        {{"clip-lines", "2", "1"}, "abcdef\nab\nabc", "cde\r\n\r\n\r\n"},
        {{"filter-unwanted-text", "ab"}, "xaby\nAB\nb", "\r\nAB\r\nb\r\n"},
        {{"filter-wanted-text", "ab"}, "xaby\nAB\nb", "xaby\r\n\r\n\r\n"},
        {{"filter-unwanted-chars", "xy"}, "ax\nb\nyy", "\r\nb\r\n\r\n"},
        {{"filter-wanted-chars", "xy"}, "ax\nb\nyy", "ax\r\n\r\nyy\r\n"},
        {{"filter-more-than", "3"}, "abc\nabcd", "\r\nabcd\r\n"},
        {{"filter-no-more-than", "3"}, "abc\nabcd", "abc\r\n\r\n"},
    };
    // A seeded randomize-lines gives the same order on every run, which is what lets its case
    // expect fixed bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runLines(c.args, c.input);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Compared byte for byte, so the UTF-8 of ç and every CR LF break must be exact.
        EXPECT_EQ(r.out, c.out);
    }
}

// Exit 1 is a refusal on empty input, and exit 2 marks an argument the command cannot use. In
// every case here standard output stays empty, and standard error must match down to its newline.
TEST(LineCommandsCli, RefusalsAndErrors)
{
    const struct {
        QStringList args;
        QByteArray input;
        int exitCode;
        QByteArray out;
        QByteArray err;
    } cases[] = {
        {{"reverse-lines"}, "", 1, "", "No lines exist!\n"},
        {{"combine-lines"}, "", 1, "", "No lines exist!\n"},
        {{"clip-lines", "1", "x"}, "abc", 2, "", "''x'' is not a valid integer value\n"},
        {{"filter-more-than", ""}, "abc", 2, "", "'''' is not a valid integer value\n"},
        {{"randomize-lines", "--seed", "s"}, "abc", 2, "", "''s'' is not a valid integer value\n"},
        {{"insert-end"}, "abc", 2, "", "Missing argument: TEXT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runLines(c.args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}
