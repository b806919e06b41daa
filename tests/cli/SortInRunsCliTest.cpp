// A sort of an input larger than its memory budget goes in sorted runs merged at the end: its
// output is the in-memory sort's, its scratch file private and gone on every exit.
#include "CliRunner.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace {

const QString kRunUnits = QStringLiteral("QUILLORY_TEXT_RUN");
const QString kBlock = QStringLiteral("QUILLORY_TEXT_BLOCK");

// The in-memory run: the whole input read first.
CliRun whole(const QStringList& args, const QByteArray& input)
{
    return runCliWith(args, input, {{kBlock, QStringLiteral("0")}}, false);
}

// Runs of runUnits units of text, the input read in blocks of block bytes.
CliRun inRuns(const QStringList& args, const QByteArray& input, int runUnits, int block, bool fromFile,
              const QString& tmp = QString())
{
    std::vector<std::pair<QString, QString>> env{{kRunUnits, QString::number(runUnits)},
                                                 {kBlock, QString::number(block)}};
    if (!tmp.isEmpty())
        env.emplace_back(QStringLiteral("TMPDIR"), tmp);
    return runCliWith(args, input, env, fromFile);
}

QByteArray utf16le(const QString& text)
{
    return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
}

struct SortCase {
    const char* name;
    QByteArray input;
    // Lines that compare equal are identical: the quicksorts' order of ties cannot show.
    bool tiesIdentical;
};

std::vector<SortCase> sortCases()
{
    return {
        {"turkish", QString::fromUtf8("şeker\nçay\nIrmak\nıslak\nİzmir\nilik\nğ\nöz\nüzüm\nOya\nzeytin\n").toUtf8(),
         false},
        {"ties", QByteArray("b\nB\na\nb\nA\nc\na\nB\nb\n"), false},
        {"crlf and lone cr", QByteArray("delta\r\nalpha\rcharlie\r\n\r\nbravo\n"), true},
        {"empty lines", QByteArray("\n\nb\n\na\n\n"), true},
        {"no final break", QByteArray("pear\napple\nquince"), true},
        {"multi-byte", QString::fromUtf8("z\U0001F600\n\u00E9t\u00E9\nab\U0001F601c\nx\u00A0y\n\u4E2D\u6587\n").toUtf8(),
         true},
        {"numbers and fields", QByteArray("10,b\n9,a\n-2.5,c\n1e3,d\nx,e\n010,f\n2,g\nfile10,h\nfile2,i\n"), true},
        {"utf-16 with mark", utf16le(QString::fromUtf8("kış\nyaz\r\nbahar\r\nGÜZ")), true},
        {"one long line among short", QByteArray(300, 'm') + "\nb\na\n", true},
    };
}

const QStringList kStableSorts[] = {
    {"sort-alphabetical", "--descending"},
    {"sort-by-length", "--descending"},
    {"sort-natural"},
    {"sort-natural", "--descending"},
    {"sort-numeric"},
    {"sort-numeric", "--descending"},
    {"sort-by-field", "--delimiter", ",", "--field", "2", "--descending"},
    {"sort-by-field", "--delimiter", ",", "--field", "1", "--numeric"},
    {"sort-by-field", "--delimiter", ",", "--field", "1", "--natural"},
};
const QStringList kQuicksorts[] = {{"sort-alphabetical"}, {"sort-by-length"}};

void expectSame(const CliRun& runs, const CliRun& memory)
{
    EXPECT_EQ(runs.exitCode, memory.exitCode);
    EXPECT_EQ(runs.out.toHex().toStdString(), memory.out.toHex().toStdString());
    EXPECT_EQ(runs.err, memory.err);
}

} // namespace

// Runs of every size from one line to most of the input, read from a pipe and from a file,
// give the in-memory sort's bytes. Among them are more runs than one merge takes at once.
TEST(SortInRuns, EqualsTheSortInMemory)
{
    const struct {
        int runUnits;
        int block;
        bool fromFile;
    } ways[] = {{1, 3, false}, {2, 1, true}, {7, 5, false}, {40, 2, true}, {200, 64, false}};
    // Every case under one locale; the C locale, whose comparisons are the sorts' own, on a few.
    struct Sort {
        const char* locale;
        QStringList args;
        bool quicksort;
    };
    std::vector<Sort> sorts;
    for (const QStringList& args : kStableSorts)
        sorts.push_back({"tr_TR", args, false});
    for (const QStringList& args : kQuicksorts)
        sorts.push_back({"tr_TR", args, true});
    sorts.push_back({"C", {"sort-alphabetical", "--descending"}, false});
    sorts.push_back({"C", {"sort-natural"}, false});
    sorts.push_back({"C", {"sort-alphabetical"}, true});
    size_t turn = 0;
    for (const SortCase& c : sortCases()) {
        for (const Sort& sort : sorts) {
            if (sort.quicksort && !c.tiesIdentical)
                continue;
            const QStringList args = QStringList{QStringLiteral("--locale"), QString::fromLatin1(sort.locale)} + sort.args;
            const CliRun memory = whole(args, c.input);
            ASSERT_EQ(memory.exitCode, 0);
            // Two of the ways each time, all of them in turn.
            for (int k = 0; k < 2; ++k) {
                const auto& way = ways[turn++ % std::size(ways)];
                SCOPED_TRACE(std::string(c.name) + ": " + args.join(QLatin1Char(' ')).toStdString() + ", runs of "
                             + std::to_string(way.runUnits) + (way.fromFile ? " from a file" : " from a pipe"));
                expectSame(inRuns(args, c.input, way.runUnits, way.block, way.fromFile), memory);
            }
        }
    }
}

// The ascending sorts that leave equal lines in their quicksort's order: past the budget, the
// runs' order instead, earlier runs first. With a line a run, that is the input's order.
TEST(SortInRuns, EqualLinesOfTheQuicksortsComeRunByRun)
{
    const CliRun alphabetical = inRuns({"--locale", "en_US", "sort-alphabetical"}, "b1\nB\na\nb\nA\nBB\na\nb\n", 1, 1, false);
    EXPECT_EQ(alphabetical.exitCode, 0);
    EXPECT_EQ(alphabetical.out, "a\r\nA\r\na\r\nB\r\nb\r\nb\r\nb1\r\nBB\r\n");
    const CliRun byLength = inRuns({"sort-by-length"}, "bb\nB\nAA\nb\naA\nA\n", 1, 1, true);
    EXPECT_EQ(byLength.exitCode, 0);
    EXPECT_EQ(byLength.out, "A\r\nB\r\nb\r\nAA\r\naA\r\nbb\r\n");
}

// A real budget: 64K holds far less than this list, which goes in many runs.
TEST(SortInRuns, SmallBudgetOnALargerList)
{
    QByteArray input;
    quint32 x = 12345;
    for (int i = 0; i < 40000; ++i) {
        x = x * 1103515245u + 12345u;
        input += QByteArray::number(x % 100000) + (i % 3 ? " k\xC4\xB1\xC5\x9F" : " Ka\xC5\x9F") + "\n";
    }
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    for (const QStringList& args : {QStringList{"--memory", "64K", "--locale", "tr_TR", "sort-alphabetical", "--descending"},
                                    QStringList{"--locale", "tr_TR", "sort-natural", "--memory", "64k"}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun memory = whole(args, input);
        ASSERT_EQ(memory.exitCode, 0);
        const CliRun runs = runCliWith(args, input, {{QStringLiteral("TMPDIR"), temp.path()}}, false);
        EXPECT_EQ(runs.exitCode, 0);
        EXPECT_TRUE(runs.out == memory.out);
        EXPECT_EQ(folderEntries(temp.path()), QStringList());
    }
}

// Values of --memory that are no size, too small or too large, and --memory where no sort
// runs alone, are refused with a message naming the value; nothing is written.
TEST(SortInRuns, BadMemoryValuesAreRefused)
{
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--memory", "lots", "sort-alphabetical"}, "Invalid memory size: lots (a whole number of bytes, or of K, M, G or T, e.g. 512M)\n"},
        {{"--memory", "-5M", "sort-alphabetical"}, "Invalid memory size: -5M (a whole number of bytes, or of K, M, G or T, e.g. 512M)\n"},
        {{"--memory", "1.5G", "sort-natural"}, "Invalid memory size: 1.5G (a whole number of bytes, or of K, M, G or T, e.g. 512M)\n"},
        {{"--memory", "", "sort-numeric"}, "Invalid memory size:  (a whole number of bytes, or of K, M, G or T, e.g. 512M)\n"},
        {{"sort-by-length", "--memory", "0"}, "Invalid memory size: 0 (at least 64K)\n"},
        {{"sort-by-length", "--memory", "65535"}, "Invalid memory size: 65535 (at least 64K)\n"},
        {{"--memory", "9000000000T", "sort-alphabetical"}, "Invalid memory size: 9000000000T (too large)\n"},
        {{"sort-alphabetical", "--memory"}, "Missing value for --memory\n"},
        {{"--memory", "512M", "trim-both"}, "--memory goes with a sort, duplicates or set command alone\n"},
        {{"--memory", "512M", "sort-natural", "+", "trim-both"}, "--memory goes with a sort, duplicates or set command alone\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = runCli(c.args, "b\na\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, QByteArray(c.message));
    }
    // The forms that are good: K, M, G, T in either case, or bytes.
    for (const char* good : {"64K", "65536", "512m", "2G", "1t"}) {
        SCOPED_TRACE(good);
        const CliRun run = runCli({"--memory", good, "sort-alphabetical"}, "b\na\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "a\r\nb\r\n");
    }
}

// The scratch file of the runs is the user's alone (0600) and in TMPDIR; a signal while it
// exists removes it. An interrupt stops the run (130) once the input ends; a termination ends
// it at once.
class SortInRunsSignal : public ::testing::TestWithParam<int> {};

TEST_P(SortInRunsSignal, LeavesNoScratchFile)
{
    // Two runs' worth: the first is written while the pipe stays open.
    expectScratchGoneAfterSignal({QStringLiteral("sort-alphabetical")},
                                 {{kRunUnits, QStringLiteral("8")}, {kBlock, QStringLiteral("4")}},
                                 "zulu yankee\nxray whiskey\nvictor\n", QStringLiteral("quillory-sort-"),
                                 GetParam());
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, SortInRunsSignal, ::testing::Values(SIGINT, SIGTERM));
