// The duplicates and the set operations read their input block by block and keep only the
// distinct lines (or the other list): output, messages and exit status are those of the run
// that reads the whole input first, wherever the blocks end; a second pass over a pipe reads a
// private scratch copy that no exit leaves behind.
#include "CliRunner.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

namespace {

CliRun runBlocks(const QStringList& args, const QByteArray& input, int block, bool fromFile, const QString& tmp)
{
    return runCliWith(args, input,
                      {{QStringLiteral("QUILLORY_TEXT_BLOCK"), QString::number(block)}, {QStringLiteral("TMPDIR"), tmp}},
                      fromFile);
}

// Copies that differ in case (Turkish dotted and dotless i among them) and in blanks, breaks
// of every kind, multi-byte characters and surrogate pairs that blocks of a few bytes cut.
const QString kList = QStringLiteral("Irmak\r\nırmak\r\nİzmir\nizmir\n  a  b \r\na b\r\n\r\n\U0001F600x\r"
                                     "\U0001F600x\n\u00E7ay\r\n\u00C7AY\r\nIrmak\r\n\r\nson");

const QByteArray kInputs[] = {
    QByteArray(),
    QByteArray("one line, no break"),
    QByteArray("one line\r\n"),
    QByteArray("same\nsame"),
    QByteArray("\n\n\n"),
    QByteArray("b\nA\na\nb\nc\nB\nc\n"),
    kList.toUtf8(),
    QByteArray("\xEF\xBB\xBF") + kList.toUtf8(),
    QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(kList),
    // Not UTF-8: the whole input is read as ANSI.
    QByteArray("\xE7" "ay\r\n\xC7" "AY\nplain\n\xE7" "ay"),
};

// The other list of the set operations.
const QByteArray kOther = QString::fromUtf8("izmir\r\nIRMAK\n\u00E7ay\n a b\nyok\nyok\n\n").toUtf8();

} // namespace

TEST(ListsPastMemory, EqualTheCommandsInMemory)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString other = temp.filePath(QStringLiteral("other.txt"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOther);
    }
    const QString scratch = temp.filePath(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkpath(scratch));
    const QStringList commands[] = {
        {"delete-same-lines"},
        {"--locale", "tr_TR", "delete-same-lines", "--ignore-case"},
        {"delete-same-lines", "--ignore-spaces", "--keep-last"},
        {"--memory", "64K", "delete-same-lines", "--keep-last"},
        {"--locale", "tr_TR", "keep-unique-lines", "--ignore-case"},
        {"keep-unique-lines", "--ignore-spaces"},
        {"keep-repeated-lines"},
        {"--locale", "en_US", "keep-repeated-lines", "--ignore-case", "--ignore-spaces"},
        {"count-lines"},
        {"--locale", "tr_TR", "count-lines", "--ignore-case"},
        {"lines-also-in", other},
        {"--locale", "tr_TR", "lines-also-in", "--ignore-case", other},
        {"lines-not-in", "--trim", other},
        {"add-lines-from", other, "--memory", "1M"},
        {"--encoding", "utf8-bom", "add-lines-from", "--ignore-case", other},
        {"lines-in-one-only", other},
        {"--locale", "tr_TR", "lines-in-one-only", "--ignore-case", "--trim", other},
    };
    const struct {
        int block;
        bool fromFile;
    } ways[] = {{1, true}, {2, false}, {3, false}, {5, true}, {64, false}};
    size_t turn = 0;
    for (const QStringList& args : commands) {
        for (size_t k = 0; k < std::size(kInputs); ++k) {
            const CliRun whole = runBlocks(args, kInputs[k], 0, false, scratch);
            // One of the ways each time, all of them in turn.
            const auto& way = ways[turn++ % std::size(ways)];
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString() + ", input " + std::to_string(k) + ", blocks of "
                         + std::to_string(way.block) + (way.fromFile ? " from a file" : " from a pipe"));
            const CliRun streamed = runBlocks(args, kInputs[k], way.block, way.fromFile, scratch);
            EXPECT_EQ(streamed.exitCode, whole.exitCode);
            EXPECT_EQ(streamed.out.toHex(' ').toStdString(), whole.out.toHex(' ').toStdString());
            EXPECT_EQ(streamed.err, whole.err);
            EXPECT_EQ(folderEntries(scratch), QStringList());
        }
    }
}

// A standard input that does not start at the start of its file is read again from where it
// stood, as the in-memory command reads it from there.
TEST(ListsPastMemory, ASecondPassStartsWhereTheInputStood)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("skipped\nb\na\nb\nc\n");
    file.flush();
    for (const char* block : {"0", "4"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLORY_TEXT_BLOCK"), QString::fromLatin1(block));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(file.fileName());
        p.setChildProcessModifier([] { lseek(STDIN_FILENO, 8, SEEK_SET); });
        p.start(QStringLiteral(QUILLORY_TEXT_PATH), {QStringLiteral("keep-unique-lines")});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << block;
        EXPECT_EQ(p.readAllStandardOutput(), "a\r\nc\r\n") << block;
        EXPECT_EQ(p.readAllStandardError(), "Deleted line number: 2\n") << block;
    }
}

// Keeping the lines that occur once from a pipe copies the pipe to a scratch file first (0600,
// in TMPDIR); a signal while it exists removes it.
class ListsPastMemorySignal : public ::testing::TestWithParam<int> {};

TEST_P(ListsPastMemorySignal, LeavesNoScratchFile)
{
    expectScratchGoneAfterSignal({QStringLiteral("keep-unique-lines")}, {}, "b\na\nb\n",
                                 QStringLiteral("quillory-input-"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, ListsPastMemorySignal, ::testing::Values(SIGINT, SIGTERM));
