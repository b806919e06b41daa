/*
 * Tests the line cleanup commands, each of which takes the whole document and returns a
 * CommandResult whose text is nullopt when the document is left alone. Deletions report their
 * count in a message, trimming reports none, and any rewrite ends every line with CR LF.
 */
#include "core/LineCleanup.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {
struct Case {
    const char* name;
    // Every command under test shares this signature, so one table drives them all.
    CommandResult (*command)(QStringView);
    QString document;
    std::optional<QString> text; // nullopt: the document is left alone
    QString message;
};
} // namespace

TEST(LineCleanup, Commands)
{
    const QString deleted = QStringLiteral("Deleted line number: ");
    // In the first two rows the lines are "x", a tab, an empty line and "y": DeleteEmptyLines
    // drops two of them, DeleteTrulyEmptyLines only the zero-length one. A single line is
    // rewritten by DeleteEmptyLines but not by DeleteSameLines, and the no-break space U+00A0
    // survives every trim.
    const Case cases[] = {
        {"empty: blanks and tabs go", DeleteEmptyLines, QStringLiteral("x\r\n\t\r\n\r\ny"),
         QStringLiteral("x\r\ny\r\n"), deleted + QStringLiteral("2")},
        {"truly empty: a tab stays", DeleteTrulyEmptyLines, QStringLiteral("x\r\n\t\r\n\r\ny"),
         QStringLiteral("x\r\n\t\r\ny\r\n"), deleted + QStringLiteral("1")},
        {"empty: one line is rewritten", DeleteEmptyLines, QStringLiteral("a"),
         QStringLiteral("a\r\n"), deleted + QStringLiteral("0")},
        {"empty: empty document", DeleteEmptyLines, QString(), std::nullopt, deleted + QStringLiteral("0")},
        {"truly empty: final break makes no line", DeleteTrulyEmptyLines, QStringLiteral("a\r\n"),
         QStringLiteral("a\r\n"), deleted + QStringLiteral("0")},
        {"truly empty: two final breaks make one", DeleteTrulyEmptyLines,
         QStringLiteral("a\r\n\r\n"), QStringLiteral("a\r\n"), deleted + QStringLiteral("1")},
        {"empty: lone breaks become CR LF", DeleteEmptyLines, QStringLiteral("a\rb\nc"),
         QStringLiteral("a\r\nb\r\nc\r\n"), deleted + QStringLiteral("0")},
        {"same: exact copies only", DeleteSameLines, QStringLiteral("a\r\nA\r\na\r\n a"),
         QStringLiteral("a\r\nA\r\n a\r\n"), deleted + QStringLiteral("1")},
        {"same: one line is not rewritten", DeleteSameLines, QStringLiteral("a"), std::nullopt,
         deleted + QStringLiteral("0")},
        {"same: empty lines are lines", DeleteSameLines, QStringLiteral("\r\nb\r\n\r\nb\r\n\r\nc"),
         QStringLiteral("\r\nb\r\nc\r\n"), deleted + QStringLiteral("3")},
        {"trim both", TrimBothLines, QStringLiteral(" a \t\r\n\t \r\n\u00A0b\u00A0 "),
         QStringLiteral("a\r\n\r\n\u00A0b\u00A0\r\n"), QString()},
        {"trim left", TrimLeftLines, QStringLiteral(" a \r\n b"), QStringLiteral("a \r\nb\r\n"),
         QString()},
        {"trim right keeps a no-break space", TrimRightLines, QStringLiteral("a\u00A0 \r\n b "),
         QStringLiteral("a\u00A0\r\n b\r\n"), QString()},
        {"trim: empty document untouched", TrimBothLines, QString(), std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these commands refuses, not even on an empty document.
        const CommandResult r = c.command(c.document);
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(LineCleanup, SameLinesKeepsFirstOccurrencesInOrder)
{
    QString doc;
    QString expected;
    // The values 0 to 999 appear three times in order, so only the first thousand lines stay and
    // 2000 are counted as deleted.
    for (int i = 0; i < 3000; ++i) {
        doc += QString::number(i % 1000) + QStringLiteral("\r\n");
        if (i < 1000)
            expected += QString::number(i) + QStringLiteral("\r\n");
    }
    const CommandResult r = DeleteSameLines(doc);
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.message, u"Deleted line number: 2000");
}
