// The list tools through the built quillory-text: one case per command and option, the
// messages of what goes wrong, and the help that lists them.
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Describes one run of the tool: its arguments and standard input, plus the expected output, exit
// status and standard error.
struct ListCliCase {
    QStringList args; // "@B" stands for the path of a file holding other
    QByteArray input;
    QByteArray out;
    // With these defaults, a success case also demands a silent standard error unless it names
    // one.
    int exitCode = 0;
    QByteArray err = {};
    // Written byte for byte to the file that @B names, with no conversion, so a case can choose
    // its breaks and encoding.
    QByteArray other = {};
};

// Writes other to b.txt in a new temporary directory on every call, whether used or not; the
// directory goes only after runCli has returned the finished run.
CliRun runList(const ListCliCase& c, const char* locale = "en_US")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.txt"));
    QFile f(path);
    // A failed or short write is recorded as a test failure, but the run still goes ahead.
    if (!f.open(QIODevice::WriteOnly) || f.write(c.other) != c.other.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    f.close();
    QStringList args{QStringLiteral("--locale"), QString::fromLatin1(locale)};
    for (const QString& a : c.args)
        args << (a == QLatin1String("@B") ? path : a);
    return runCli(args, c.input);
}

void check(const ListCliCase& c, const CliRun& r)
{
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

} // namespace

// sort-natural compares digit runs by value, so file2 comes before file10. sort-numeric reads
// -1.5, 2e1 and 1,000 as numbers and puts a line with none first, or last when descending.
// sort-by-field honours quoted fields with doubled quotes and spells tab by name.
TEST(ListCommandsCli, Sorts)
{
    const ListCliCase cases[] = {
        {{"sort-natural"}, "file10\nfile2\nFile1\n", "File1\r\nfile2\r\nfile10\r\n"},
        {{"sort-natural", "--descending"}, "v1.9\nv1.10\nv1.9\n", "v1.10\r\nv1.9\r\nv1.9\r\n"},
        {{"sort-numeric"}, "10 b\n-1.5\nx\n2e1\n1,000\n", "x\r\n-1.5\r\n10 b\r\n2e1\r\n1,000\r\n"},
        {{"sort-numeric", "--descending"}, "1\nx\n3\n", "3\r\n1\r\nx\r\n"},
        {{"sort-by-field", "--delimiter", ",", "--field", "2"}, "1,\"b,x\"\n2,a\n3,\"\"\"c\"\n",
         "3,\"\"\"c\"\r\n2,a\r\n1,\"b,x\"\r\n"},
        {{"sort-by-field", "--delimiter", "tab", "--field", "2", "--numeric", "--descending"}, "a\t9\nb\t10\nc\t9\n",
         "b\t10\r\na\t9\r\nc\t9\r\n"},
        {{"sort-by-field", "--delimiter", ";", "--field", "1", "--natural"}, "x10;1\nx9;2\n", "x9;2\r\nx10;1\r\n"},
        // The ascending orders of the editor's sorts are theirs; descending is stable.
        {{"sort-alphabetical", "--descending"}, "b\nA\na\nc\n", "c\r\nb\r\nA\r\na\r\n"},
        {{"sort-by-length", "--descending"}, "a\nccc\nbb\n", "ccc\r\nbb\r\na\r\n"},
        {{"sort-by-field", "--delimiter", ",", "--field", "x"}, "a\n", "", 2,
         "Invalid field number: x (fields are counted from 1 to 65535)\n"},
        {{"sort-by-field", "--delimiter", ","}, "a\n", "", 2, "Missing option: --field N\n"},
        // Named as a missing --field is (it was "The delimiter is empty", as if one had been given).
        {{"sort-by-field", "--field", "1"}, "a\n", "", 2, "Missing option: --delimiter D\n"},
        {{"sort-by-field", "--delimiter", ",", "--field", "65536"}, "a\n", "", 2,
         "Invalid field number: 65536 (fields are counted from 1 to 65535)\n"},
        {{"sort-by-field", "--delimiter", ",", "--field", "1", "--natural", "--numeric"}, "a\n", "", 2,
         "Give --natural or --numeric, not both\n"},
    };
    for (const auto& c : cases)
        check(c, runList(c));
}

// Each deleting command reports on standard error how many lines it removed and still exits 0.
// --keep-last keeps the last copy where it stands. count-lines writes the count, a tab and the
// line, and reports nothing.
TEST(ListCommandsCli, Duplicates)
{
    const ListCliCase cases[] = {
        {{"delete-same-lines"}, "a\nA\na\n", "a\r\nA\r\n", 0, "Deleted line number: 1\n"},
        {{"delete-same-lines", "--ignore-case"}, "a\nA\nb\n", "a\r\nb\r\n", 0, "Deleted line number: 1\n"},
        {{"delete-same-lines", "--ignore-spaces", "--keep-last"}, "a b\nc\n a  b \n", "c\r\n a  b \r\n", 0,
         "Deleted line number: 1\n"},
        {{"keep-unique-lines"}, "a\nb\na\n", "b\r\n", 0, "Deleted line number: 2\n"},
        {{"keep-repeated-lines", "--ignore-case"}, "x\nA\ny\na\n", "A\r\n", 0, "Deleted line number: 3\n"},
        {{"count-lines"}, "b\na\nb\n", "2\tb\r\n1\ta\r\n"},
    };
    for (const auto& c : cases)
        check(c, runList(c));
    // Under a Turkish locale the Turkish alphabet folds I to ı and İ to i.
    const ListCliCase turkish{{"delete-same-lines", "--ignore-case"}, "ILIK\nılık\nIzmir\nizmir\n",
                              "ILIK\r\nIzmir\r\nizmir\r\n", 0, "Deleted line number: 1\n"};
    // ılık goes as a copy of ILIK, while Izmir and izmir stay as different lines.
    check(turkish, runList(turkish, "tr_TR"));
}

// replace-matching takes both $2 and \1 for a group. A bad pattern, or a group the pattern lacks,
// exits 2 with nothing written.
TEST(ListCommandsCli, Patterns)
{
    const ListCliCase cases[] = {
        {{"keep-matching", "^\\d+$"}, "12\na1\n3\n", "12\r\n3\r\n", 0, "Deleted line number: 1\n"},
        {{"delete-matching", "--ignore-case", "^x"}, "X1\nax\nx\n", "ax\r\n", 0, "Deleted line number: 2\n"},
        {{"replace-matching", "(\\w+)@(\\w+)", "$2 at \\1"}, "me@home, you@work\n", "home at me, work at you\r\n"},
        {{"keep-matching", "(a"}, "a\n", "", 2, "Invalid pattern (a: missing closing parenthesis (at offset 2)\n"},
        {{"replace-matching", "a", "$1"}, "a\n", "", 2, "The replacement names group 1, but the pattern has 0\n"},
        {{"keep-matching"}, "a\n", "", 2, "Missing argument: PATTERN\n"},
    };
    for (const auto& c : cases)
        check(c, runList(c));
    // 3000 a's followed by b push (a+)+$ past the matcher's backtracking limit. The command must
    // then stop with exit 2 and leave standard output empty.
    const ListCliCase blowUp{{"keep-matching", "(a+)+$"}, QByteArray(3000, 'a') + "b\n", "", 2,
                             "The pattern backtracks too much on line 1: the matcher gave up and nothing was "
                             "changed. A pattern without nested repeats, such as (a+)+, avoids this\n"};
    check(blowUp, runList(blowUp));
}

// lines-also-in and lines-not-in keep input lines in input order. add-lines-from appends the other
// list's new lines, and lines-in-one-only gives the input's lone lines, then the other's. The
// other list may use CR LF or LF and may lack a final break. With --ignore-case and --trim the
// kept line is written as it stands.
TEST(ListCommandsCli, SetOperations)
{
    const ListCliCase cases[] = {
        {{"lines-also-in", "@B"}, "a\nb\nc\n", "a\r\nc\r\n", 0, "", "c\r\nx\r\na"},
        {{"lines-not-in", "@B"}, "a\nb\nc\n", "b\r\n", 0, "", "c\nx\na\n"},
        {{"add-lines-from", "@B"}, "a\nb\n", "a\r\nb\r\nx\r\n", 0, "", "b\nx\n"},
        {{"lines-in-one-only", "@B"}, "a\nb\n", "a\r\nx\r\n", 0, "", "b\nx\n"},
        {{"lines-also-in", "--ignore-case", "--trim", "@B"}, "Apple \nfig\n", "Apple \r\n", 0, "", " apple\n"},
        // The other list is read as a document: here windows-1252 bytes, since they are no UTF-8.
        {{"lines-not-in", "@B"}, "caf\xc3\xa9\ntea\n", "tea\r\n", 0, "", "caf\xe9\n"},
    };
    for (const auto& c : cases)
        check(c, runList(c));
    // Runs straight through runCli, without --locale or a temporary file, and checks only the
    // start of the message.
    const CliRun missing = runCli({"lines-not-in", "/nonexistent/list.txt"}, "a\n");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.startsWith("Cannot open file \"/nonexistent/list.txt\".")) << missing.err.toStdString();
}

// Without --delimiter the delimiter follows the input: comma, tab and bar here. Quoted fields keep
// their delimiters. columns-keep keeps fields in their own order and fills a missing one with
// nothing, as x;y, shows, while columns-reorder uses the given order. split-at takes a whole
// string.
TEST(ListCommandsCli, Columns)
{
    const ListCliCase cases[] = {
        {{"columns-keep", "3,1"}, "a,\"b,c\",d\nx;y\n", "a,d\r\nx;y,\r\n"},
        {{"columns-keep", "--delimiter", ";", "2"}, "a;b\n", "b\r\n"},
        {{"columns-delete", "2-"}, "a\tb\tc\nd\te\n", "a\r\nd\r\n"},
        {{"columns-reorder", "2,1"}, "a|\"b|c\"\n", "\"b|c\"|a\r\n"},
        {{"split-at", ", "}, "a, b, c\n", "a\r\nb\r\nc\r\n"},
        {{"join-with", " ; "}, " a\nb \n", " a ; b \r\n"},
        {{"columns-keep", "0"}, "a\n", "", 2,
         "Invalid field list: 0 (field numbers from 1 to 65535 and ranges such as 2-4 or 5-, separated by "
         "commas)\n"},
        {{"columns-keep", "--delimiter", "", "1"}, "a\n", "", 2, "The delimiter is empty\n"},
        {{"columns-keep", "--delimiter", "ab", "1"}, "a\n", "", 2, "The delimiter must be one character: ab\n"},
        {{"split-at", ""}, "a\n", "", 2, "The delimiter is empty\n"},
    };
    for (const auto& c : cases)
        check(c, runList(c));
}

// Runs --help, --man and --bash-completion with no input, then looks for every list command in
// each.
TEST(ListCommandsCli, HelpListsTheCommands)
{
    const CliRun help = runCli({"--help"}, {});
    const CliRun man = runCli({"--man"}, {});
    const CliRun completion = runCli({"--bash-completion"}, {});
    for (const char* name :
         {"sort-natural", "sort-numeric", "sort-by-field", "keep-unique-lines", "keep-repeated-lines", "count-lines",
          "keep-matching", "delete-matching", "replace-matching", "lines-also-in", "lines-not-in", "add-lines-from",
          "lines-in-one-only", "columns-keep", "columns-delete", "columns-reorder", "split-at", "join-with"}) {
        EXPECT_TRUE(help.out.contains(QByteArray("\n  ") + name)) << name;
        // The man page's roff writes each hyphen as \-, so the name is searched in that form after
        // the .B macro.
        EXPECT_TRUE(man.out.contains(QByteArray(".B ") + QByteArray(name).replace("-", "\\-"))) << name;
        EXPECT_TRUE(completion.out.contains(name)) << name;
    }
    EXPECT_TRUE(help.out.contains("sort-alphabetical [--descending]"));
    EXPECT_TRUE(help.out.contains("keep their order, also with --descending"));
    // Flags of which one may be given are shown as such, and the completion offers no value after them.
    EXPECT_TRUE(help.out.contains("\n  sort-by-field --delimiter D --field N [--natural | --numeric] [--descending]\n"));
    EXPECT_FALSE(completion.out.contains("\"sort-by-field --natural\")")) << completion.out.toStdString();
}
