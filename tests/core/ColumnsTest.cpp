/*
 * Checks the column tools: fieldListFromText turns a list such as "3,1-2,5-,-4" into ranges,
 * SelectColumns keeps, deletes or reorders columns of delimited lines, and SplitLinesAt and
 * JoinLinesWith cut lines at a text delimiter or join them with one. Results go through lf, which
 * joins the result's lines with single line feeds, so expected texts need no CRLF.
 */
#include "core/Columns.h"
#include "core/LineList.h"
#include "support/CaseTables.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

// Fails the test when the command gave no text, but still returns an empty string so the caller's
// comparison runs and reports too.
QString lf(const CommandResult& r)
{
    EXPECT_TRUE(r.text.has_value());
    return r.text ? splitLines(*r.text).join(QLatin1Char('\n')) : QString();
}

} // namespace

TEST(Columns, FieldLists)
{
    // A single number is a range with equal ends, "-4" starts at 1 and "5-" ends at INT_MAX.
    const auto ranges = fieldListFromText(QStringLiteral("3,1-2,5-,-4"));
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[0].first, 3);
    EXPECT_EQ(ranges[0].last, 3);
    EXPECT_EQ(ranges[1].last, 2);
    EXPECT_EQ(ranges[2].first, 5);
    EXPECT_EQ(ranges[2].last, INT_MAX);
    EXPECT_EQ(ranges[3].first, 1);
    EXPECT_EQ(ranges[3].last, 4);
    // Every bad list gives one message with the list quoted back, from the empty list and "0"
    // through a reversed range to 65536 alone or as a range end.
    for (const char* bad : {"", "0", "a", "1,,2", "3-1", "-", "1.5", "+2", "2-x", "65536", "2-65536"}) {
        EXPECT_EQ(errorOf([bad] { fieldListFromText(QString::fromLatin1(bad)); }),
                  QStringLiteral("Invalid field list: %1 (field numbers from 1 to 65535 and ranges such as 2-4 or "
                                 "5-, separated by commas)")
                      .arg(QString::fromLatin1(bad)))
            << bad;
    }
}

TEST(Columns, Select)
{
    // Rows: a quoted field holding a comma, an empty line, a two-field row and a doubled quote;
    // quoting keeps "b,1" as one column.
    const QString csv = QStringLiteral("a,\"b,1\",c,d\r\n\r\nx,y\r\n\"q\"\"\",r,s,t,u\r\n");
    const struct {
        const char* list;
        ColumnOperation operation;
        const char* out;
    } cases[] = {
        {"3,1", ColumnOperation::Keep, "a,c\n\nx,\n\"q\"\"\",s"},
        {"2-", ColumnOperation::Keep, "\"b,1\",c,d\n\ny\nr,s,t,u"},
        {"2,4", ColumnOperation::Delete, "a,c\n\nx\n\"q\"\"\",s,u"},
        {"3,1,2", ColumnOperation::Reorder, "c,a,\"b,1\"\n\n,x,y\ns,\"q\"\"\",r"},
        {"4-,1", ColumnOperation::Reorder, "d,a\n\nx\nt,u,\"q\"\"\""},
    };
    // Keep follows the row's order, not the list's: "3,1" gives "a,c". Reorder follows the list,
    // and a named column a row lacks becomes empty ("x,y" gives ",x,y" for "3,1,2"), while an open
    // range past the row adds nothing ("x" for "4-,1").
    for (const auto& c : cases) {
        EXPECT_EQ(lf(SelectColumns(csv, fieldListFromText(QString::fromLatin1(c.list)), c.operation, u',')),
                  QString::fromUtf8(c.out))
            << c.list;
    }
    EXPECT_EQ(lf(SelectColumns(u"a\tb\tc", fieldListFromText(QStringLiteral("2")), ColumnOperation::Keep, u'\t')),
              QStringLiteral("b"));
}

TEST(Columns, SplitAndJoin)
{
    // Each delimiter starts a new line, surrounding spaces stay, and an empty piece becomes an
    // empty line; "::" is taken whole, so "a::b:c" keeps "b:c".
    EXPECT_EQ(lf(SplitLinesAt(u"a, b,,c\r\nd", QStringLiteral(","))), QStringLiteral("a\n b\n\nc\nd"));
    EXPECT_EQ(lf(SplitLinesAt(u"a::b:c", QStringLiteral("::"))), QStringLiteral("a\nb:c"));
    EXPECT_EQ(errorOf([] { SplitLinesAt(u"a", QString()); }), QStringLiteral("The delimiter is empty"));
    // Blank lines give empty pieces, spaces are kept, the joined line ends with CRLF, a "\n"
    // separator comes out as CRLF, and an empty document gives no text.
    EXPECT_EQ(JoinLinesWith(u" a \r\n\r\nb ", QStringLiteral(" | ")).text, QStringLiteral(" a  |  | b \r\n"));
    EXPECT_EQ(JoinLinesWith(u"a\nb", QString()).text, QStringLiteral("ab\r\n"));
    EXPECT_EQ(JoinLinesWith(u"a\nb", QStringLiteral("\n")).text, QStringLiteral("a\r\nb\r\n"));
    EXPECT_FALSE(JoinLinesWith(u"", QStringLiteral(",")).text.has_value());
}
