/*
 * Runs the compare command with one text on standard input against another file, and checks its
 * output and six CSV files against what core computes for the shared cases. Also checks that the
 * other file is decoded in each encoding a document may come in, and that a missing or extra
 * argument gives exit 2. The command must also appear in --help.
 */
#include "CliRunner.h"
#include "core/CodePage.h"
#include "support/ComparisonCases.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

namespace {

const QLocale& english()
{
    // Built once and shared by every test, so every expectation uses the same en_US formatting.
    static const QLocale l(QStringLiteral("en_US"));
    return l;
}

// What standard output holds: the General lines of each text, the summary line and the
// shared words.
QString expectedOutput(const ComparisonPages& pages)
{
    // The expected order is the first text's General lines, then the second's, then the Same
    // Words: line with the summary, then the shared words.
    return csvText(pages.first.general) + csvText(pages.second.general) + QStringLiteral("Same Words:;")
        + pages.shared.summary + QStringLiteral("\r\n") + joinLines(pages.shared.words);
}

CliRun runCompare(const QByteArray& input, const QString& otherFile, const QString& csvDir)
{
    // Standard input holds the first text and otherFile the second. en_US fixes the number format
    // and the ANSI code page.
    return runCli({QStringLiteral("--locale"), QStringLiteral("en_US"), QStringLiteral("compare"), otherFile,
                   QStringLiteral("--csv-dir"), csvDir},
                  input);
}

} // namespace

class CompareCommandCases : public testing::TestWithParam<ComparisonCase> {};

TEST_P(CompareCommandCases, GivesWhatCoreComputes)
{
    const ComparisonCase& c = GetParam();
    const ComparisonPages expected = expectedComparison(c, english());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = writeBytes(dir, "other.txt", c.second.toUtf8());
    const CliRun r = runCompare(c.first.toUtf8(), other, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    EXPECT_EQ(QString::fromUtf8(r.out), expectedOutput(expected));

    // The pages as files, title rows left out, written as the program writes its own files.
    const CodePage ansi = CodePage::forLocale(english());
    const std::pair<const char*, const CellGrid*> pages[] = {
        {"general1.csv", &expected.first.general}, {"chars1.csv", &expected.first.chars},
        {"words1.csv", &expected.first.words},     {"general2.csv", &expected.second.general},
        {"chars2.csv", &expected.second.chars},    {"words2.csv", &expected.second.words},
    };
    for (const auto& [name, cells] : pages) {
        // The General pages are written whole, while the chars and words pages drop their one
        // title row.
        const qsizetype titleRows = cells == &expected.first.general || cells == &expected.second.general ? 0 : 1;
        EXPECT_EQ(readBytes(dir.filePath(QString::fromLatin1(name))), encodeOwnFile(csvText(*cells, titleRows), ansi))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareCommandCases, testing::ValuesIn(comparisonCases()),
                         [](const testing::TestParamInfo<ComparisonCase>& info) {
                             // Cases are named by index, since gtest names allow only letters,
                             // digits and underscores, and a case name such as same words has a
                             // space.
                             return "case" + std::to_string(info.index);
                         });

TEST(CompareCommand, ReadsTheOtherFileAsTheEditorReadsDocuments)
{
    // Two words outside ASCII against the same words in each encoding a document may come in.
    const ComparisonCase same{"same words", QStringLiteral("\u00C7ay \u00E7ay"),
                              QStringLiteral("\u00C7ay \u00E7ay"), {}, {}};
    // Each encoding of the other file must give the output computed for two identical texts.
    const QString expected = expectedOutput(expectedComparison(same, english()));
    const QString text = same.second;
    struct Encoding {
        const char* name;
        QByteArray bytes;
    };
    // The FF FE mark is followed by the string's UTF-16 code units as they lie in memory, two
    // bytes each.
    const QByteArray utf16le = QByteArray("\xFF\xFE")
        + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const Encoding encodings[] = {
        {"utf8", text.toUtf8()},
        {"utf8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf16le with mark", utf16le},
        {"ansi (windows-1252)", QByteArray("\xC7" "ay \xE7" "ay")},
    };
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const CliRun r = runCompare(same.first.toUtf8(), writeBytes(dir, "other.txt", e.bytes), dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out), expected);
    }
}

TEST(CompareCommand, RefusesAMissingOrUnreadableOtherFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CliRun none = runCli({QStringLiteral("compare")}, "a\n");
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(none.err, QByteArray("Missing argument: OTHER_FILE\n"));

    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const CliRun absent = runCli({QStringLiteral("compare"), missing}, "a\n");
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_TRUE(absent.out.isEmpty());
    // The message quotes the path. Only its start is matched, since further text follows the
    // period.
    EXPECT_TRUE(absent.err.startsWith("Cannot open file \"" + missing.toUtf8() + "\". ")) << absent.err.constData();

    const CliRun extra = runCli({QStringLiteral("compare"), writeBytes(dir, "b.txt", "b"), QStringLiteral("more")}, "a\n");
    EXPECT_EQ(extra.exitCode, 2);
    EXPECT_EQ(extra.err, QByteArray("Unexpected argument: more\n"));
}

TEST(CompareCommand, IsListedByHelp)
{
    const CliRun r = runCli({QStringLiteral("--help")}, {});
    EXPECT_EQ(r.exitCode, 0);
    // The usage line shows the other file as required and the CSV folder as optional.
    EXPECT_TRUE(r.out.contains("\n  compare OTHER_FILE [--csv-dir DIR]\n")) << r.out.constData();
}
