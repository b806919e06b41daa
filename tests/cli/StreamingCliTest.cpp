// Line-by-line commands read standard input block by block: their output, exit status and
// messages are those of the run that reads the whole input first, wherever the blocks end.
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// block 0: the whole input first. fromFile: standard input is a regular file, else a pipe.
CliRun runBlocks(const QStringList& args, const QByteArray& input, int block, bool fromFile)
{
    return runCliWith(args, input, {{QStringLiteral("QUILLORY_TEXT_BLOCK"), QString::number(block)}}, fromFile);
}

QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text);
}

void expectSameAsWhole(const QStringList& args, const QByteArray& input)
{
    const CliRun whole = runBlocks(args, input, 0, false);
    const struct {
        int block;
        bool fromFile;
    } ways[] = {{1, true}, {2, false}, {3, true}, {7, false}};
    for (const auto& way : ways) {
        SCOPED_TRACE("blocks of " + std::to_string(way.block) + (way.fromFile ? " from a file" : " from a pipe"));
        const CliRun streamed = runBlocks(args, input, way.block, way.fromFile);
        EXPECT_EQ(streamed.exitCode, whole.exitCode);
        EXPECT_EQ(streamed.out.toHex().toStdString(), whole.out.toHex().toStdString());
        EXPECT_EQ(streamed.err, whole.err);
    }
}

const QString kMixed = QStringLiteral(" a\u00E7 \r\n\u011F\u0130x\t\r\r\n\U0001F600 ? \u00C4?\n\uFEFF\u00A0b\r\n\r\n z");

// Every input encoding, breaks of every kind, seams inside CR LF, inside multi-byte characters
// and surrogate pairs, with and without a final break; the mark only at the start.
const QByteArray kInputs[] = {
    QByteArray(),
    QByteArray("\xEF\xBB\xBF"),
    QByteArray("ascii only\r\nno final break"),
    QByteArray("ends in CR\r"),
    QByteArray("a\rb\n\nc\r\n"),
    kMixed.toUtf8(),
    QByteArray("\xEF\xBB\xBF") + kMixed.toUtf8(),
    utf16(kMixed, QStringConverter::Utf16LE),
    utf16(kMixed, QStringConverter::Utf16BE),
    utf16(kMixed, QStringConverter::Utf16LE) + "\x41", // an odd last byte
    // Valid UTF-8 at first, one byte further on that is not: the whole input is ANSI.
    QByteArray("\xC3\xA7ok\r\nline\r\n\xFDx\n"),
    QByteArray("plain first\r\n\xE7\xF0\xFE\n"),
    QByteArray("mid \xEF\xBB\xBF mark\n"),
};

} // namespace

TEST(StreamingCli, EveryInputAsWhole)
{
    const QStringList commands[] = {
        {"trim-both"},
        {"uppercase", "--alphabet", "turkish"},
        {"--encoding", "utf8-bom", "capitalize"},
        {"--encoding", "ansi", "--locale", "tr_TR", "turkish-to-latin"},
        {"repair-utf8"},
        {"reverse-line-contents"},
        {"trim-right", "+", "insert-end", "\r;", "+", "filter-no-more-than", "4", "+", "http-encode"},
    };
    for (const QStringList& args : commands) {
        for (const QByteArray& input : kInputs) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString() + " on " + input.toHex().toStdString());
            expectSameAsWhole(args, input);
        }
    }
}

TEST(StreamingCli, EveryLineCommandAsWhole)
{
    const QStringList commands[] = {
        {"trim-left"}, {"lowercase"}, {"insert-beginning", "x\ny"}, {"clip-lines", "1", "2"},
        {"filter-unwanted-text", "a"}, {"filter-wanted-text", "a"}, {"filter-unwanted-chars", "xz"},
        {"filter-wanted-chars", "xz"}, {"filter-more-than", "2"}, {"http-encode"},
        // Refused or failed: the same status, message and output as the whole-input run.
        {"filter-more-than", "two"}, {"clip-lines", "x", "1"}, {"insert-end", ";"},
    };
    for (const QStringList& args : commands) {
        for (const QByteArray& input : {kInputs[0], kInputs[4], kInputs[5], kInputs[7]}) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString() + " on " + input.toHex().toStdString());
            expectSameAsWhole(args, input);
        }
    }
}

// A pipe without a byte-order mark waits in a scratch file from its first byte above 0x7F
// until its end; a signal meanwhile leaves no scratch file behind. An interrupt stops the run
// once its input ends (130), a termination ends it at once.
class StreamingSignal : public ::testing::TestWithParam<int> {};

TEST_P(StreamingSignal, RemovesTheScratchFileOfAPipe)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Small blocks: the run reaches the byte above 0x7F without waiting for more input.
    ScratchRun run(temp.path(), {QStringLiteral("trim-both")}, {{QStringLiteral("QUILLORY_TEXT_BLOCK"), QStringLiteral("4")}},
                   "plain\n\xC3\xA7 and more to come\n");
    ASSERT_TRUE(run.scratchMade());
    EXPECT_EQ(folderEntries(temp.path()).size(), 1);
    ASSERT_TRUE(run.end(GetParam()));
    EXPECT_TRUE(run.endedAsSignalled(GetParam()));
    EXPECT_EQ(folderEntries(temp.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, StreamingSignal, ::testing::Values(SIGINT, SIGTERM));
