/*
 * Checks the caret and size panel texts built from row, column, line count and line length.
 */
#include "core/StatusText.h"

#include <gtest/gtest.h>

TEST(StatusText, CaretPanels)
{
    struct Case {
        qint64 row, column, count, length;
        const char* line;
        const char* col;
    };
    // The row and column are shown plus one, each followed by the count or length: row 1, column
    // 2, count 2, length 3 gives "Ln 2:2" and "Col 3:3". A negative column drops the caret part,
    // leaving "Ln 7" and "Col 12".
    const Case cases[] = {
        {0, 0, 0, 0, "Ln 1:0", "Col 1:0"},
        {1, 2, 2, 3, "Ln 2:2", "Col 3:3"},
        {1, 0, 1, 0, "Ln 2:1", "Col 1:0"},
        {0, 3, 1, 3, "Ln 1:1", "Col 4:3"},
        {4, -1, 7, 12, "Ln 7", "Col 12"},
        {99999, 70000, 1000000, 70001, "Ln 100000:1000000", "Col 70001:70001"},
    };
    for (const Case& c : cases) {
        const ql::CaretPanelTexts t = ql::caretPanelTexts(c.row, c.column, c.count, c.length);
        EXPECT_EQ(t.line, QString::fromLatin1(c.line));
        EXPECT_EQ(t.column, QString::fromLatin1(c.col));
    }
    // "Bytes" stays plural even for 0.
    EXPECT_EQ(ql::sizePanelText(0), QStringLiteral("0 Bytes"));
    EXPECT_EQ(ql::sizePanelText(8), QStringLiteral("8 Bytes"));
}
