/*
 * Runs the command-line program through runCli with each case's arguments and its input as
 * standard input, then compares the exit status, standard output and standard error exactly. The
 * table shows the contract from outside: line breaks in the output come out as CR LF, a refused
 * argument gives status 2 with a message and no output, and a command that finds nothing or fails
 * a check gives status 1 but still writes the document.
 */
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

namespace {

// args is the command line after the program name; input, out and err are UTF-8 literals, with out
// and err compared byte for byte as std::string.
struct CliCase {
    QStringList args;
    const char* input;
    int exitCode;
    const char* out;
    const char* err;
};

TEST(TextCommandsCli, RunTheCommandsOnStandardInput)
{
    // Fixing the moment with --now and the locale with --locale makes the date and the sort order
    // the same on every machine, for example 2012-12-04T14:05:09 under en_US with form 6 gives
    // "December 04, 2012, 2:05:09 PM".
    const CliCase cases[] = {
        {{"uppercase"}, "istanbul çiçek\n", 0, "ISTANBUL çIçEK\r\n", ""},
        {{"uppercase", "--alphabet", "turkish"}, "istanbul çiçek\n", 0, "İSTANBUL ÇİÇEK\r\n", ""},
        {{"lowercase", "--alphabet", "turkish"}, "IRMAK İZMİR", 0, "ırmak izmir", ""},
        {{"capitalize"}, "one two\nthree", 0, "One Two\r\nThree", ""},
        {{"capitalize", "--alphabet", "klingon"}, "x", 2, "", "Unknown alphabet: klingon (english or turkish)\n"},
        {{"turkish-to-latin"}, "Iğdır Şişli ÖÇÜ", 0, "Igdir Sisli OCU", ""},
        {{"repair-utf8"}, "Ã‡iÃ§ek mi?", 0, "Çiçek miğ", ""},
        {{"http-encode"}, "x=1&y=2\nğ", 0, "x%3D%31%26y%3D%32%0D%0A%C4%9F", ""},
        {{"--locale", "tr_TR", "insert-date", "1", "--now", "2012-12-04T14:05:09"}, "abc", 0, "abc\r\n04.12.2012", ""},
        {{"--locale", "en_US", "insert-date", "6", "--now", "2012-12-04T14:05:09"}, "", 0,
         "December 04, 2012, 2:05:09 PM\r\n", ""},
        {{"insert-date", "7", "--now", "2012-12-04T14:05:09"}, "abc", 2, "", "Unknown date form: 7\n"},
        {{"insert-date", "1", "--now", "yesterday"}, "abc", 2, "", "Invalid moment: yesterday (YYYY-MM-DDTHH:MM:SS)\n"},
        {{"--locale", "en_US", "email-list"}, "Zed@Mail.com, bob@mail.com; zed@mail.com", 0,
         "bob@mail.com\r\nzed@mail.com\r\n", ""},
        {{"email-list"}, "nobody here", 1, "nobody here", "No e-mail is found in the text!\n"},
        // A check writes the document back, whether it passes or not.
        {{"check-emails"}, "good@mail.com\n.dot@mail.com\nnodot\n", 1, "good@mail.com\r\n.dot@mail.com\r\nnodot\r\n",
         "E-mail: .dot@mail.com\n\nE-mail starts with dot.\n"},
        {{"check-emails"}, "good@mail.com\nalso@good.org\n", 0, "good@mail.com\r\nalso@good.org\r\n", ""},
        {{"--locale", "en_US", "word-list"}, "The cat, the CAT and 3 cats.", 0, "3\r\nand\r\ncat\r\ncats\r\nthe\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // QByteArray(const char*) copies up to the first NUL, so no case's input can hold one.
        const CliRun r = runCli(c.args, QByteArray(c.input));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out.toStdString(), std::string(c.out));
        EXPECT_EQ(r.err.toStdString(), std::string(c.err));
    }
}

} // namespace
