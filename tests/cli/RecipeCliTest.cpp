// Chains and recipes through the built quillory-text: the same bytes as the commands piped
// one by one, refusals and errors named by their step, and the in-place batch.
#include "CliRunner.h"
#include "core/CodePage.h"
#include "core/CommandParameters.h"
#include "platform/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kLocale{QStringLiteral("--locale"), QStringLiteral("en_US")};

// Mixed input: every kind of break, blanks, duplicates, Turkish letters, an empty line.
const QByteArray kInput = "  Pay pal  \r\nçay\n\nbanana\rcat concat\r\n\tpay\r\n  Pay pal  \n"
                          "İstanbul ılık\r\nzeta  \r\n\r\nAlpha beta\n";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The commands' steps, each a quillory-text command line.
QList<QStringList> splitSteps(const QStringList& chain)
{
    QList<QStringList> steps{{}};
    for (const QString& word : chain) {
        if (word == QLatin1String("+"))
            steps.append(QStringList());
        else
            steps.last() << word;
    }
    return steps;
}

} // namespace

// One process with the document in memory gives what the pipe of single commands gives.
// "@B" stands for the path of a file holding kOtherList.
TEST(RecipeCli, ChainIsThePipeOfItsCommands)
{
    QTemporaryDir listDir;
    const QString otherList = listDir.filePath(QStringLiteral("other list.txt"));
    writeFile(otherList, "pay\nbanana\n  zeta\r\nnew, line\n\u00e7ay;tea\n");
    QStringList chains[] = {
        {"trim-right", "+", "filter-unwanted-text", "cat c", "+", "insert-beginning", "- ", "+",
         "insert-end", " ;", "+", "clip-lines", "1", "0", "+", "delete-same-lines", "+", "delete-empty-lines"},
        {"--locale", "tr_TR", "uppercase", "--alphabet", "turkish", "+", "replace", "PAY", "Pay",
         "--whole-word", "+", "--locale", "tr_TR", "sort-alphabetical", "+", "filter-more-than", "3", "+",
         "number-lines"},
        {"trim-both", "+", "replace", "a", "A", "--ignore-case", "+", "reverse-lines", "+", "append-numbers",
         "3", "1", "+", "randomize-lines", "--seed", "7", "+", "combine-lines", " | ", "+", "separate-lines"},
        {"delete-truly-empty-lines", "+", "filter-wanted-chars", "aeı", "+", "reverse-line-contents", "+",
         "sort-by-length", "+", "insert-end", "x\t\"$y`\\", "+", "filter-no-more-than", "12", "+", "lowercase"},
        // The list tools, each as a step.
        {"sort-natural", "--descending", "+", "count-lines", "--ignore-spaces", "+", "sort-numeric", "--descending",
         "+", "replace-matching", "(\\w+) (\\w+)", "$2 \\1", "+", "keep-matching", "--ignore-case", "A", "+",
         "sort-by-field", "--delimiter", "tab", "--field", "2", "--natural", "+", "columns-delete", "--delimiter",
         "tab", "1", "+", "delete-same-lines", "--ignore-case", "--ignore-spaces", "--keep-last"},
        {"trim-both", "+", "keep-unique-lines", "--ignore-case", "+", "delete-matching", "^$", "+", "lines-not-in",
         "@B", "+", "add-lines-from", "--trim", "@B", "+", "sort-alphabetical", "--descending", "+", "sort-by-length",
         "--descending", "+", "sort-numeric"},
        {"keep-repeated-lines", "--ignore-spaces", "+", "lines-in-one-only", "--trim", "@B", "+", "lines-also-in",
         "--ignore-case", "@B", "+", "split-at", "a", "+", "join-with", ", ", "+", "split-at", " "},
        {"--locale", "tr_TR", "trim-both", "+", "replace", " ", ",", "+", "columns-reorder", "2,1,3", "+",
         "columns-keep", "--delimiter", ",", "1-2", "+", "sort-by-field", "--delimiter", ",", "--field", "2",
         "--descending", "+", "columns-delete", "2-", "+", "number-lines"},
    };
    for (QStringList& chain : chains)
        chain.replaceInStrings(QRegularExpression(QStringLiteral("^@B$")), otherList);
    // Every list tool is a step above.
    for (const char* name :
         {"sort-natural", "sort-numeric", "sort-by-field", "sort-alphabetical", "sort-by-length", "delete-same-lines",
          "keep-unique-lines", "keep-repeated-lines", "count-lines", "keep-matching", "delete-matching",
          "replace-matching", "lines-also-in", "lines-not-in", "add-lines-from", "lines-in-one-only", "columns-keep",
          "columns-delete", "columns-reorder", "split-at", "join-with"})
        EXPECT_TRUE(std::any_of(std::begin(chains), std::end(chains),
                                [&](const QStringList& chain) { return chain.contains(QLatin1String(name)); }))
            << name;
    for (const QStringList& chain : chains) {
        SCOPED_TRACE(chain.join(QLatin1Char(' ')).toStdString());
        QByteArray piped = kInput;
        for (const QStringList& step : splitSteps(chain)) {
            const CliRun r = runCli(kLocale + step, piped);
            ASSERT_EQ(r.exitCode, 0) << r.err.constData();
            piped = r.out;
        }
        const CliRun chained = runCli(kLocale + chain, kInput);
        EXPECT_EQ(chained.exitCode, 0) << chained.err.constData();
        EXPECT_EQ(chained.out, piped);

        // The same steps as a recipe file, one a line, quoted as a shell would quote them.
        QTemporaryDir dir;
        QByteArray recipe = "# the same chain\n";
        for (const QStringList& step : splitSteps(chain)) {
            for (QString word : step) {
                for (const char* special : {"\\", "\"", "$", "`"})
                    word.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
                recipe += "\"" + word.toUtf8() + "\" ";
            }
            recipe += "\n";
        }
        const QString recipePath = dir.filePath(QStringLiteral("chain.recipe"));
        writeFile(recipePath, recipe);
        const CliRun run = runCli(kLocale + QStringList{"run", recipePath}, kInput);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.out, piped);
    }
}

// A refusing step stops the chain: exit 1, the chain's input written unchanged, the message
// named by its step.
TEST(RecipeCli, ARefusingStepWritesTheInputUnchanged)
{
    const QByteArray input = "b  \r\na\r\n";
    const CliRun r = runCli(kLocale + QStringList{"trim-both", "+", "replace", "zzz", "y", "+", "sort-alphabetical"}, input);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, input);
    EXPECT_EQ(r.err, QByteArray("step 2: Search String Not Found!\n"));

    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "trim-both\n\nreplace zzz y\nsort-alphabetical\n");
    const CliRun run = runCli(kLocale + QStringList{"run", recipe}, input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, input);
    EXPECT_EQ(run.err, (recipe + QStringLiteral(":3: Search String Not Found!\n")).toUtf8());
}

// A recipe that cannot be read runs nothing: not even its good first steps change a file.
TEST(RecipeCli, ABadRecipeNamesItsLineAndRunsNothing)
{
    const struct {
        QByteArray recipe;
        const char* error; // after "RECIPE:"
    } cases[] = {
        {"trim-both\n# fine so far\nsort-alphabeticl\n", "3: Unknown command: sort-alphabeticl; see quillory-text --help"},
        {"trim-both\ninsert-end 'x\n", "2: Unterminated single quote"},
        {"trim-both\ninsert-date 9\n", "2: Unknown date form: 9"},
        {"trim-both\nfilter-more-than\n", "2: Missing argument: N"},
        // The list tools' values: patterns compiled, field numbers and lists, delimiters.
        {"trim-both\nsort-natural\nkeep-matching --ignore-case '(a'\n",
         "3: Invalid pattern (a: missing closing parenthesis (at offset 2)"},
        {"trim-both\nreplace-matching '[a' x\n",
         "2: Invalid pattern [a: missing terminating ] for character class (at offset 2)"},
        {"trim-both\nsort-by-field --delimiter tab --field 65536\n",
         "2: Invalid field number: 65536 (fields are counted from 1 to 65535)"},
        {"trim-both\n\ncolumns-keep 2,0\n",
         "3: Invalid field list: 2,0 (field numbers from 1 to 65535 and ranges such as 2-4 or 5-, separated by commas)"},
        {"trim-both\ncolumns-reorder --delimiter ab 2,1\n", "2: The delimiter must be one character: ab"},
        {"trim-both\nsort-by-field --field 2\n", "2: Missing option: --delimiter D"},
        {"trim-both\nsort-by-field --delimiter , --field 2 --natural --numeric\n",
         "2: Give --natural or --numeric, not both"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe.toStdString());
        QTemporaryDir dir;
        const QString recipe = dir.filePath(QStringLiteral("bad.recipe"));
        const QString file = dir.filePath(QStringLiteral("f.txt"));
        writeFile(recipe, c.recipe);
        writeFile(file, " x \n");
        const CliRun onInput = runCli({"run", recipe}, " x \n");
        EXPECT_EQ(onInput.exitCode, 2);
        EXPECT_TRUE(onInput.out.isEmpty());
        EXPECT_EQ(onInput.err, (recipe + QLatin1Char(':') + QString::fromUtf8(c.error) + QLatin1Char('\n')).toUtf8());
        const CliRun inPlace = runCli({"run", recipe, "--in-place", file}, {});
        EXPECT_EQ(inPlace.exitCode, 2);
        EXPECT_EQ(readFile(file), QByteArray(" x \n"));
    }
    // A step that fails while running is named by its line too, and nothing is written.
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "trim-both\nextract " + dir.filePath(QStringLiteral("missing")).toUtf8() + "\n");
    const CliRun r = runCli({"run", recipe}, "a\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith((recipe + QStringLiteral(":2: Cannot open file")).toUtf8())) << r.err.constData();
    // And on the command line by its number.
    const CliRun chain = runCli({"trim-both", "+", "clip-lines", "1", "two"}, "a\n");
    EXPECT_EQ(chain.exitCode, 2);
    EXPECT_TRUE(chain.out.isEmpty());
    EXPECT_EQ(chain.err, QByteArray("step 2: ''two'' is not a valid integer value\n"));
}

// The values of every step are checked before the first one runs: here the first step, analyze,
// would write its report files, and none is written.
TEST(RecipeCli, ABadListValueIsFoundBeforeTheFirstStepRuns)
{
    const struct {
        const char* step;
        const char* error;
    } cases[] = {
        {"keep-matching --ignore-case 'a(?<n>b'", "Invalid pattern a(?<n>b: missing closing parenthesis (at offset 7)"},
        {"sort-by-field --delimiter tab --field 0", "Invalid field number: 0 (fields are counted from 1 to 65535)"},
        {"columns-delete 3-2",
         "Invalid field list: 3-2 (field numbers from 1 to 65535 and ranges such as 2-4 or 5-, separated by commas)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        QTemporaryDir dir;
        const QString report = dir.filePath(QStringLiteral("report"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("report")));
        const QString recipe = dir.filePath(QStringLiteral("r"));
        writeFile(recipe, "analyze --csv-dir '" + report.toUtf8() + "'\n# then\n" + c.step + "\n");
        const CliRun r = runCli({"run", recipe}, "a b\n");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, (recipe + QStringLiteral(":3: ") + QString::fromUtf8(c.error) + QLatin1Char('\n')).toUtf8());
        EXPECT_EQ(QDir(report).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST(RecipeCli, ALiteralPlusIsWrittenWithOneMore)
{
    const CliRun r = runCli({"trim-both", "+", "insert-beginning", "++", "+", "insert-end", "+++"}, " a \n");
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, QByteArray("+a++\r\n"));
}

TEST(RecipeCli, FilesOnlyWithInPlace)
{
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    const QString file = dir.filePath(QStringLiteral("f"));
    writeFile(recipe, "trim-both\n");
    writeFile(file, " a \n");
    const CliRun r = runCli({"run", recipe, file}, {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("only with --in-place")) << r.err.constData();
    EXPECT_EQ(readFile(file), QByteArray(" a \n"));
    EXPECT_EQ(runCli({"run", recipe, "--in-place"}, {}).exitCode, 2);
    EXPECT_EQ(runCli({"run", recipe, "--backup-suffix", ".bak"}, " a \n").exitCode, 2);
    EXPECT_EQ(runCli({"run", recipe, "--in-place", "--backup-suffix", "a/b", file}, {}).exitCode, 2);
    EXPECT_EQ(readFile(file), QByteArray(" a \n"));
}

// Three files, the middle one cannot be read (a folder: this fails for root too): the others
// are written, kept as the editor keeps a saved file, the failure reported, exit 2.
TEST(RecipeCli, InPlaceBatchGoesOnPastAFailingFile)
{
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("tidy.recipe"));
    writeFile(recipe, "trim-both\ndelete-empty-lines\nsort-alphabetical\n");
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    const QString c = dir.filePath(QStringLiteral("c.txt"));
    writeFile(a, " b\n\n a \n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("b.txt")));
    writeFile(c, "z\r\ny\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("a-link.txt"));
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(link).constData()), 0);

    const CliRun r = runCli(kLocale + QStringList{"run", recipe, "--in-place", "--backup-suffix", ".bak", a, b, c}, {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    const QList<QByteArray> lines = r.err.split('\n');
    ASSERT_EQ(lines.size(), 4) << r.err.constData();
    EXPECT_EQ(lines[0], (a + QStringLiteral(": 3 lines -> 2 lines")).toUtf8());
    EXPECT_TRUE(lines[1].startsWith((b + QStringLiteral(": Cannot open file")).toUtf8())) << lines[1].constData();
    EXPECT_EQ(lines[2], (c + QStringLiteral(": 2 lines -> 2 lines")).toUtf8());

    EXPECT_EQ(readFile(a), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(readFile(link), QByteArray("a\r\nb\r\n")); // the same file still: written in place
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(c), QByteArray("y\r\nz\r\n"));
    EXPECT_TRUE(QFileInfo(b).isDir());
    // The old bytes beside each written file, and nothing else left behind.
    EXPECT_EQ(readFile(a + QStringLiteral(".bak")), QByteArray(" b\n\n a \n"));
    EXPECT_EQ(readFile(c + QStringLiteral(".bak")), QByteArray("z\r\ny\r\n"));
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    EXPECT_EQ(names, QStringList({"a-link.txt", "a.txt", "a.txt.bak", "b.txt", "c.txt", "c.txt.bak", "tidy.recipe"}));
}

// A file whose folder and self are read-only: the safe writer can neither replace nor
// overwrite it. Root writes anyway, so there the case says nothing and is skipped.
TEST(RecipeCli, InPlaceLeavesAnUnwritableFileAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files; the folder case above covers a failure for root";
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "trim-both\n");
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString locked = folder + QStringLiteral("/f.txt");
    const QString open = dir.filePath(QStringLiteral("g.txt"));
    writeFile(locked, " x \n");
    writeFile(open, " y \n");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const CliRun r = runCli({"run", recipe, "--in-place", locked, open}, {});
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith((locked + QStringLiteral(": Cannot create file")).toUtf8())) << r.err.constData();
    EXPECT_EQ(readFile(locked), QByteArray(" x \n"));
    EXPECT_EQ(readFile(open), QByteArray("y\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"f.txt"});
}

// Every command --help lists has one description, whose synopsis is the one shown.
TEST(RecipeCli, EveryCommandIsDescribed)
{
    const QByteArray help = runCli({QStringLiteral("--help")}, {}).out;
    int described = 0;
    for (const QByteArray& line : help.split('\n')) {
        if (!line.startsWith("  ") || line.startsWith("   "))
            continue;
        const QString head = QString::fromUtf8(line.mid(2));
        const QString name = head.section(QLatin1Char(' '), 0, 0);
        if (name == QLatin1String("run"))
            continue;
        const ql::CommandDescription* description = ql::findCommandDescription(name);
        ASSERT_NE(description, nullptr) << name.toStdString();
        EXPECT_EQ(head.section(QLatin1Char(' '), 1), description->synopsis()) << name.toStdString();
        ++described;
    }
    EXPECT_EQ(described, int(ql::commandDescriptions().size()));
}

// An interrupt in the middle of a batch: the files done stay written, the one being worked
// on and those after it stay as they were, and nothing temporary is left. The second file's
// step waits on a download that never ends, so the interrupt comes while it runs.
TEST(RecipeCli, AnInterruptedBatchLeavesEveryFileWholeOrUntouched)
{
    LocalHttpServer server;
    server.setResponse("/part", LocalHttpServer::ok("part"));
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("t.template"));
    writeFile(templateFile, "$GETLINE[1]\r\n$GETURL[" + server.url("/part") + "]\r\n");
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "trim-both\nextract '" + templateFile.toUtf8() + "'\n");
    QStringList files;
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        files << dir.filePath(QString::fromLatin1(name));
        writeFile(files.last(), QByteArray(" line of ") + name + "\n");
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLORY_TEXT_PATH),
            QStringList{"run", recipe, "--in-place", "--backup-suffix", ".bak"} + files);
    ASSERT_TRUE(server.waitForRequests(1));
    // The first file's download got its answer; the second one's starts and never ends.
    server.setResponse("/part", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npart", LocalHttpServer::Then::Stall);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGINT), 0);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 130);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());

    EXPECT_EQ(readFile(files[0]), QByteArray("line of 1.txt\r\npart\r\n"));
    EXPECT_EQ(readFile(files[1]), QByteArray(" line of 2.txt\n"));
    EXPECT_EQ(readFile(files[2]), QByteArray(" line of 3.txt\n"));
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    EXPECT_EQ(names, QStringList({"1.txt", "1.txt.bak", "2.txt", "3.txt", "r", "t.template"}));
}

// A step that refuses for one file leaves that file as it was; the batch goes on and ends
// with the refusal's status.
TEST(RecipeCli, InPlaceRefusalLeavesThatFileAsItWas)
{
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "trim-both\ndelete-empty-lines\nreplace cat dog\n");
    const QString without = dir.filePath(QStringLiteral("1.txt"));
    const QString with = dir.filePath(QStringLiteral("2.txt"));
    writeFile(without, " cow \n");
    writeFile(with, " cat \n");
    const CliRun r = runCli({"run", recipe, "--in-place", without, with}, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, (without + QStringLiteral(": left unchanged, ") + recipe + QStringLiteral(":3: Search String Not Found!\n")
                      + with + QStringLiteral(": 1 lines -> 1 lines\n")).toUtf8());
    EXPECT_EQ(readFile(without), QByteArray(" cow \n"));
    EXPECT_EQ(readFile(with), QByteArray("dog\r\n"));
}

// A step that reads its input exactly (decode) gets the step before's text as it is: a coded
// text, which no UTF-8 could carry, goes through the chain whole.
TEST(RecipeCli, ACodedTextGoesFromStepToStepWhole)
{
    // With the key U+0001 the tab becomes a lone LF, the CR a vertical tab: the coded text
    // is no longer a text of lines.
    const QByteArray input = "  şu\tılık\r\nçay \n";
    const CliRun plain = runCli({"trim-both"}, input);
    ASSERT_EQ(plain.exitCode, 0);
    const CliRun chain = runCli({"trim-both", "+", "code", "--key", "\x01", "+", "decode", "--key", "\x01"}, input);
    EXPECT_EQ(chain.exitCode, 0) << chain.err.constData();
    EXPECT_EQ(chain.out, plain.out);
    // The coded text alone, as the last step, goes out as UTF-16 with its mark.
    const CliRun coded = runCli({"trim-both", "+", "code", "--key", "\x01"}, input);
    EXPECT_EQ(coded.exitCode, 0);
    EXPECT_TRUE(coded.out.startsWith("\xFF\xFE"));
}

// --in-place writes each file back in the encoding it was read in, as a save of the editor
// does, unless --encoding is given.
struct KeptEncodingCase {
    const char* name;
    ql::TextEncoding encoding;
};

class RecipeCliKeepsEncoding : public ::testing::TestWithParam<KeptEncodingCase> {};

TEST_P(RecipeCliKeepsEncoding, InPlaceWritesTheReadEncoding)
{
    const ql::CodePage ansi = ql::CodePage::byNumber(1252);
    const ql::TextEncoding encoding = GetParam().encoding;
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "trim-both\ninsert-end ' ok'\n");
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    writeFile(file, ql::encodeText(u" café \r\nnaïve  \r\n", encoding, ansi));
    const CliRun r = runCli(kLocale + QStringList{"run", recipe, "--in-place", file}, {});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(readFile(file), ql::encodeText(u"café ok\r\nnaïve ok\r\n", encoding, ansi));

    // Told, the batch writes the encoding it is told.
    const CliRun told = runCli(kLocale + QStringList{"--encoding", "utf8-bom", "run", recipe, "--in-place", file}, {});
    EXPECT_EQ(told.exitCode, 0) << told.err.constData();
    EXPECT_EQ(readFile(file), ql::encodeText(u"café ok ok\r\nnaïve ok ok\r\n", ql::TextEncoding::Utf8Bom, ansi));
}

INSTANTIATE_TEST_SUITE_P(Encodings, RecipeCliKeepsEncoding,
                         ::testing::Values(KeptEncodingCase{"Ansi", ql::TextEncoding::Ansi},
                                           KeptEncodingCase{"Utf8", ql::TextEncoding::Utf8},
                                           KeptEncodingCase{"Utf8Bom", ql::TextEncoding::Utf8Bom},
                                           KeptEncodingCase{"Utf16Le", ql::TextEncoding::Utf16LeBom},
                                           KeptEncodingCase{"Utf16Be", ql::TextEncoding::Utf16BeBom}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file read as ANSI whose new text its code page cannot hold is left as it was: writing it
// would turn those characters into "?".
TEST(RecipeCli, InPlaceLeavesAnAnsiFileThatCannotHoldTheResult)
{
    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("r"));
    writeFile(recipe, "insert-beginning ş\n");
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    writeFile(file, "caf\xE9\r\n");
    const CliRun r = runCli(kLocale + QStringList{"run", recipe, "--in-place", file}, {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith((file + QStringLiteral(": left unchanged")).toUtf8())) << r.err.constData();
    EXPECT_EQ(readFile(file), QByteArray("caf\xE9\r\n"));
}
