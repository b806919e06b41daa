/*
 * Checks runSeparateMode, which joins all lines into one or puts a text at the beginning or end of
 * every line, together with separateModeFromName and SeparateLines and SeparateRows, which put an
 * empty line after each line or row. Each Case gives a mode, a document and the dialog's text, the
 * expected new text or nullopt when the document is left alone, and whether the command refused. A
 * refusal must carry the noLines message, and any other outcome no message.
 */
#include "core/CombineLines.h"
#include "core/LineTestText.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {
// The message each refusal must carry; the three empty-document cases are the only refusals here.
const QString noLines = QStringLiteral("No lines exist!");

struct Case {
    const char* name;
    SeparateMode mode;
    QString document;
    QString text;
    std::optional<QString> result; // nullopt: the document is left alone
    // Separates a refusal from a quiet no-op: both give nullopt, but only a refusal sets this and
    // the message.
    bool refused;
};
} // namespace

TEST(CombineLines, DialogModes)
{
    // Combining trims spaces and tabs from each line but keeps a no-break space, treats CR, LF and
    // CRLF all as line ends, and leaves a single line without a separator.
    const Case cases[] = {
        {"combine: trimmed pieces, blank line gives an empty piece", SeparateMode::Separate,
         crlfLines({u" a ", u"b", u"", u"c"}), QStringLiteral(", "), crlfLines({u"a, b, , c"}), false},
        {"combine: one line, no separator", SeparateMode::Separate, QStringLiteral("\t x \t"),
         QStringLiteral(", "), crlfLines({u"x"}), false},
        {"combine: empty separator concatenates", SeparateMode::Separate,
         QStringLiteral("a\nb\rc"), QString(), crlfLines({u"abc"}), false},
        {"combine: a no-break space is kept", SeparateMode::Separate,
         QStringLiteral("\u00A0a\r\nb"), QStringLiteral("-"), crlfLines({u"\u00A0a-b"}), false},
        {"combine: empty document", SeparateMode::Separate, QString(), QStringLiteral(", "),
         std::nullopt, true},
        {"beginning: every line, empty ones too", SeparateMode::InsertBeginning,
         QStringLiteral("x\r\n\r\ny"), QStringLiteral("- "), crlfLines({u"- x", u"- ", u"- y"}), false},
        {"beginning: empty document", SeparateMode::InsertBeginning, QString(),
         QStringLiteral("- "), std::nullopt, true},
        {"end: empty text only normalises", SeparateMode::InsertEnd, QStringLiteral("a\rb\nc"),
         QString(), crlfLines({u"a", u"b", u"c"}), false},
        {"end: every line", SeparateMode::InsertEnd, crlfLines({u"a", u""}), QStringLiteral(";"),
         crlfLines({u"a;", u";"}), false},
        {"end: empty document", SeparateMode::InsertEnd, QString(), QStringLiteral(";"),
         std::nullopt, true},
        {"unknown mode does nothing", SeparateMode::Other, QStringLiteral("a"), QStringLiteral("x"),
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = runSeparateMode(c.mode, c.document, c.text);
        EXPECT_EQ(r.text, c.result);
        EXPECT_EQ(r.refused, c.refused);
        // An empty message is required whenever the command did not refuse.
        EXPECT_EQ(r.message, c.refused ? noLines : QString());
    }
}

TEST(CombineLines, ModeNames)
{
    // Names match exactly: a capital letter or an empty name gives SeparateMode::Other.
    EXPECT_EQ(separateModeFromName(u"separate"), SeparateMode::Separate);
    EXPECT_EQ(separateModeFromName(u"insertbeginning"), SeparateMode::InsertBeginning);
    EXPECT_EQ(separateModeFromName(u"insertend"), SeparateMode::InsertEnd);
    EXPECT_EQ(separateModeFromName(u"Separate"), SeparateMode::Other);
    EXPECT_EQ(separateModeFromName(u""), SeparateMode::Other);
}

TEST(CombineLines, SeparateRowsAndLines)
{
    // Each line, the last one too, is followed by an empty line, and every line end becomes CRLF.
    EXPECT_EQ(SeparateLines(QStringLiteral("a\r\nb")).text,
              std::optional<QString>(QStringLiteral("a\r\n\r\nb\r\n\r\n")));
    EXPECT_EQ(SeparateLines(QString()).text, std::nullopt);
    // Rows of a wrapped line are separated one by one.
    EXPECT_EQ(SeparateRows({QStringLiteral("long "), QStringLiteral("line"), QString()}).text,
              std::optional<QString>(crlfLines({u"long ", u"", u"line", u"", u"", u""})));
    // No rows, like an empty document, gives no text at all.
    EXPECT_EQ(SeparateRows({}).text, std::nullopt);
}
