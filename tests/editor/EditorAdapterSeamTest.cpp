// A lone CR and a lone LF that come together through separate edits are one CR LF break.
#include "support/QtPrinters.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"

#include <gtest/gtest.h>

using namespace ql;

TEST(EditorAdapterSeams, LoneCrAndLoneLfMeetingMakeOneBreak)
{
    const struct {
        const char* name;
        QString start;
        qsizetype at;
        QString insert;
        QString text;
        qsizetype rows;
    } cases[] = {
        {"LF typed after a lone CR at the end", QStringLiteral("hi\r"), 3, QStringLiteral("\n"), QStringLiteral("hi\r\n"), 1},
        {"LF after a lone CR before more text", QStringLiteral("hi\rx"), 3, QStringLiteral("\n"), QStringLiteral("hi\r\nx"), 2},
        {"LF and a line after a lone CR", QStringLiteral("a\rb"), 2, QStringLiteral("\nz"), QStringLiteral("a\r\nzb"), 2},
        {"CR typed before a lone LF", QStringLiteral("ab\ncd"), 2, QStringLiteral("\r"), QStringLiteral("ab\r\ncd"), 2},
        {"text ending with CR before a lone LF", QStringLiteral("ab\ncd"), 2, QStringLiteral("x\r"), QStringLiteral("abx\r\ncd"), 2},
        {"CR before a CR LF stays two breaks", QStringLiteral("ab\r\ncd"), 2, QStringLiteral("\r"), QStringLiteral("ab\r\r\ncd"), 3},
        {"LF after a CR LF stays two breaks", QStringLiteral("ab\r\ncd"), 4, QStringLiteral("\n"), QStringLiteral("ab\r\n\ncd"), 3},
        {"LF inside a line after a lone CR's line", QStringLiteral("a\rbc"), 3, QStringLiteral("\n"), QStringLiteral("a\rb\nc"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextView edit;
        EditorAdapter a(&edit);
        a.setWordWrap(false);
        a.setText(c.start);
        a.setSelection(c.at, 0);
        a.replaceSelection(c.insert);
        EXPECT_EQ(a.text(), c.text);
        EXPECT_EQ(a.rowCount(), c.rows);
        EXPECT_EQ(a.length(), c.text.size());
        // The line view matches the text: the same rows as a fresh assignment of it gives.
        TextView fresh;
        EditorAdapter b(&fresh);
        b.setWordWrap(false);
        b.setText(c.text);
        EXPECT_EQ(a.rows(), b.rows());
        // One undo step gives the text back.
        a.undo();
        EXPECT_EQ(a.text(), c.start);
    }
}
