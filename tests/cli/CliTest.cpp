/*
 * Checks the command-line program end to end: a command's result on standard output and its
 * message on standard error, and how --locale and --encoding decide the decoding and encoding.
 * Also checks that every error exits 2 with nothing on standard output, and that --help,
 * --version, --man and --bash-completion agree on the commands.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

TEST(Cli, RunsACommandAndReportsItsMessageOnStandardError)
{
    const CliRun r = runCli({QStringLiteral("delete-empty-lines")}, "x\n  \n\ty\r\n\r\n");
    EXPECT_EQ(r.exitCode, 0);
    // The whitespace-only line and the empty line both go, 2 in all. The tab-led line keeps its
    // tab, and every kept break becomes CR LF.
    EXPECT_EQ(r.out, QByteArray("x\r\n\ty\r\n"));
    EXPECT_EQ(r.err, QByteArray("Deleted line number: 2\n"));
}

TEST(Cli, ReadsLikeTheEditorAndWritesTheChosenEncoding)
{
    // No mark and not UTF-8: read in the locale's ANSI code page (Turkish here).
    CliRun r = runCli({QStringLiteral("--locale"), QStringLiteral("tr_TR"),
                       QStringLiteral("trim-both")},
                      QByteArray(" \xF0\xFD \r"));
    EXPECT_EQ(r.exitCode, 0);
    // A lone CR ends the line and comes out as CR LF. The spaces on both sides are trimmed.
    EXPECT_EQ(r.out, QByteArray("\xC4\x9F\xC4\xB1\r\n"));
    EXPECT_TRUE(r.err.isEmpty());

    r = runCli({QStringLiteral("--locale"), QStringLiteral("tr_TR"), QStringLiteral("--encoding"),
                QStringLiteral("ansi"), QStringLiteral("trim-right")},
               QByteArray("\xEF\xBB\xBF\xC4\x9F "));
    // The marked UTF-8 input is read as UTF-8 and written in the Turkish code page, with no mark
    // and without the trailing space.
    EXPECT_EQ(r.out, QByteArray("\xF0\r\n"));

    r = runCli({QStringLiteral("--encoding"), QStringLiteral("utf8-bom"), QStringLiteral("trim-left")},
               QByteArray(" a"));
    // utf8-bom puts the mark first, and a text with no final break gets one.
    EXPECT_EQ(r.out, QByteArray("\xEF\xBB\xBF" "a\r\n"));

    // A document the command leaves alone is written back as read, breaks made CR LF.
    r = runCli({QStringLiteral("delete-same-lines")}, QByteArray("only\n"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("only\r\n"));
    EXPECT_EQ(r.err, QByteArray("Deleted line number: 0\n"));
}

TEST(Cli, ErrorsWriteNothingToStandardOutput)
{
    const struct {
        QStringList args;
        QByteArray error;
    } cases[] = {
        {{QStringLiteral("no-such-command")}, "Unknown command: no-such-command"},
        {{}, "No command given"},
        {{QStringLiteral("--encoding"), QStringLiteral("latin9"), QStringLiteral("trim-both")},
         "Unknown encoding: latin9"},
        {{QStringLiteral("trim-both"), QStringLiteral("extra")}, "Unexpected argument: extra"},
        {{QStringLiteral("--locale")}, "Missing value for --locale"},
        {{QStringLiteral("--locale"), QStringLiteral("nonsense_XX"), QStringLiteral("trim-both")},
         "Unknown locale: nonsense_XX"},
        {{QStringLiteral("--locale"), QStringLiteral("tr_XX"), QStringLiteral("trim-both")}, "Unknown locale: tr_XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runCli(c.args, "text\r\n");
        // Only the start of the message is matched, so a newline or further text after it does not
        // matter.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(c.error)) << r.err.toStdString();
    }
}

TEST(Cli, HelpListsEveryCommand)
{
    const CliRun r = runCli({QStringLiteral("--help")}, {});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* name : {"delete-empty-lines", "delete-truly-empty-lines", "delete-same-lines",
                             "trim-both", "trim-left", "trim-right"})
        EXPECT_TRUE(r.out.contains(QByteArray("  ") + name)) << name;
}

TEST(Cli, VersionIsTheProjects)
{
    const CliRun r = runCli({QStringLiteral("--version")}, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("quillory-text " QUILLORY_VERSION "\n"));
}

// The manual page and the completion are made from the registry --help lists: each names
// every command --help names.
TEST(Cli, ManualPageAndCompletionNameEveryCommandOfTheHelp)
{
    const QByteArray help = runCli({QStringLiteral("--help")}, {}).out;
    QList<QByteArray> names;
    for (const QByteArray& line : help.split('\n')) {
        // Command lines are indented by exactly two spaces. Lines indented further are skipped,
        // and the name is the first word after the indent.
        if (line.startsWith("  ") && !line.startsWith("   "))
            names << line.mid(2).split(' ').first();
    }
    // Requiring more than 30 names stops a parse that found too few from passing the comparison.
    ASSERT_GT(names.size(), 30);
    const CliRun man = runCli({QStringLiteral("--man")}, {});
    const CliRun completion = runCli({QStringLiteral("--bash-completion")}, {});
    ASSERT_EQ(man.exitCode, 0);
    ASSERT_EQ(completion.exitCode, 0);
    EXPECT_TRUE(man.out.startsWith(".TH QUILLORY-TEXT 1 "));
    const QByteArray commandList = completion.out.split('\n').at(1);
    ASSERT_TRUE(commandList.startsWith("_quillory_text_commands='")) << commandList.constData();
    // 25 is the length of _quillory_text_commands=' and chopped(1) drops the closing quote. The
    // completion must list the names in the same order as --help.
    const QList<QByteArray> completed = commandList.mid(25).chopped(1).split(' ');
    EXPECT_EQ(completed, names);
    for (const QByteArray& name : names) {
        QByteArray roffName = name;
        // roff writes a hyphen as \-. The name follows .B either alone or with its arguments after
        // a space.
        roffName.replace("-", "\\-");
        EXPECT_TRUE(man.out.contains("\n.TP\n.B " + roffName + "\n") || man.out.contains("\n.TP\n.B " + roffName + " "))
            << name.constData();
    }
}

TEST(Cli, AcceptsTheUsualFormsOfALocaleName)
{
    // Accepted forms include a codeset, a modifier, a bare language, a script, C and POSIX.
    for (const char* name : {"de_DE", "de_DE.UTF-8", "tr_TR.ISO-8859-9@euro", "en", "sr_Latn_RS", "C", "POSIX"}) {
        SCOPED_TRACE(name);
        const CliRun r = runCli({QStringLiteral("--locale"), QString::fromLatin1(name), QStringLiteral("trim-both")}, " a ");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray("a\r\n"));
    }
}
