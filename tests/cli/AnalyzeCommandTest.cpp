/*
 * Runs the built program's analyze command on text given on standard input. Checks the General
 * lines it prints, the four CSV files it writes with --csv-dir and how the locale picks their
 * encoding. Also checks that a failed write or a stray argument ends the run. Every result is
 * compared byte for byte.
 */
#include "CliRunner.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AnalyzeCommand, WritesTheGeneralLinesToStandardOutput)
{
    const CliRun r = runCli({QStringLiteral("--locale"), QStringLiteral("en_US"),
                                QStringLiteral("analyze")},
                               "Hello, hello\nHELLO\n\n");
    EXPECT_EQ(r.exitCode, 0);
    // 23 bytes matches the 20 input bytes with each of the three LF breaks counted as CR LF. The
    // 16 chars leave out the space. Hello, hello and HELLO make one unique word, and H, E, L, O
    // and the comma make five unique chars. Yet all three lines, the empty one included, count as
    // unique.
    EXPECT_EQ(r.out, QByteArray("Size:;23 bytes\r\nTotal Chars:;16\r\nUnique Chars:;5\r\n"
                                "Total Words:;3\r\nUnique Words:;1\r\nTotal Lines:;3\r\n"
                                "Unique Lines:;3\r\n"));
    EXPECT_TRUE(r.err.isEmpty());

    // Empty input still gives every General line, each at zero.
    const CliRun empty = runCli({QStringLiteral("analyze")}, QByteArray());
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, QByteArray("Size:;0 bytes\r\nTotal Chars:;0\r\nUnique Chars:;0\r\n"
                                    "Total Words:;0\r\nUnique Words:;0\r\nTotal Lines:;0\r\n"
                                    "Unique Lines:;0\r\n"));
}

TEST(AnalyzeCommand, WritesTheFourCsvFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An existing file is replaced without a question.
    writeBytes(dir.filePath(QStringLiteral("words.csv")), "old content that is longer than the new one\r\n");
    const CliRun r = runCli({QStringLiteral("--locale"), QStringLiteral("de_DE"),
                                QStringLiteral("analyze"), QStringLiteral("--csv-dir"), dir.path()},
                               "b;a\r\nb;a\r\nzz\r\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Here ';' splits words, so b, a, b, a and zz make 5 words. The two identical b;a lines leave
    // 2 unique lines out of 3.
    const QByteArray general = "Size:;14 bytes\r\nTotal Chars:;8\r\nUnique Chars:;4\r\n"
                               "Total Words:;5\r\nUnique Words:;3\r\nTotal Lines:;3\r\n"
                               "Unique Lines:;2\r\n";
    EXPECT_EQ(r.out, general);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("general.csv"))), general);
    // b, ;, a and z each occur twice among the 8 chars, so each is 25 %. Letters are listed
    // upper-cased, after the ';' row.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("chars.csv"))),
              QByteArray(";;2;25 %\r\nA;2;25 %\r\nB;2;25 %\r\nZ;2;25 %\r\n"));
    // The file is compared whole, so nothing of the longer old content may be left at its end.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("words.csv"))),
              QByteArray("a;2;40 %\r\nb;2;40 %\r\nzz;1;20 %\r\n"));
    // 2 of 3 lines is 66,67 %, rounded to two places with the de_DE decimal comma.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("lines.csv"))),
              QByteArray("b;a;2;66,67 %\r\nzz;1;33,33 %\r\n"));
}

TEST(AnalyzeCommand, OnAFullDiskTheCsvFilesStayAndTheRunFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString general = dir.filePath(QStringLiteral("general.csv"));
    writeBytes(general, "old");
    CliRun r;
    {
        // The General lines run well past 16 bytes, so writing general.csv fails inside the child.
        FileSizeLimit limit(16); // the child inherits it
        ASSERT_TRUE(limit.active());
        r = runCli({QStringLiteral("analyze"), QStringLiteral("--csv-dir"), dir.path()}, "b;a\r\nb;a\r\nzz\r\n");
    }
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("Cannot create file \"" + general.toUtf8() + "\". ")) << r.err.constData();
    EXPECT_EQ(readBytes(general), QByteArray("old"));
}

TEST(AnalyzeCommand, CsvFilesAreAnsiWhenEverythingFitsElseUtf8WithMark)
{
    const QByteArray turkish = "a\xC4\x9F" "a\xC3\xA7\n"; // ağaç, as UTF-8
    struct Case {
        const char* locale;
        QByteArray words;
    };
    const Case cases[] = {
        // windows-1254 holds ğ and ç.
        {"tr_TR", QByteArray("a\xF0" "a\xE7;1;100 %\r\n")},
        // windows-1252 has no ğ: the file is UTF-8 with a mark rather than a "?".
        {"en_US", QByteArray("\xEF\xBB\xBF" "a\xC4\x9F" "a\xC3\xA7;1;100 %\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The input is the same in every run and only the locale changes, so the locale's code
        // page alone decides how words.csv is written.
        const CliRun r = runCli({QStringLiteral("--locale"), QString::fromLatin1(c.locale),
                                    QStringLiteral("analyze"), QStringLiteral("--csv-dir"), dir.path()},
                                   turkish);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("words.csv"))), c.words);
        // General figures are ASCII: plain ANSI, no mark.
        EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("general.csv"))).startsWith("Size:;6 bytes\r\n"));
    }
}

TEST(AnalyzeCommand, ReportsAFolderItCannotWriteAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no/such/folder"));
    const CliRun r = runCli({QStringLiteral("analyze"), QStringLiteral("--csv-dir"), missing}, "x\n");
    // A folder that cannot be written gives exit 2 with no General line on standard output. The
    // message names general.csv inside that folder.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith("Cannot create file \"" + QDir(missing).filePath(QStringLiteral("general.csv")).toUtf8() + "\". "))
        << r.err.constData();

    // analyze takes no positional argument, so a stray word is refused with exit 2.
    const CliRun bad = runCli({QStringLiteral("analyze"), QStringLiteral("extra")}, "x\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, QByteArray("Unexpected argument: extra\n"));
}
