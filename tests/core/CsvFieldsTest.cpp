/*
 * Checks the delimited-field helpers: splitFields cuts a line into views of its fields, fieldValue
 * unquotes one field, detectDelimiter picks a document's delimiter, and delimiterFromText and
 * fieldNumberFromText read what the user typed. Split fields keep their quotes, and only
 * fieldValue removes them, so a caller splits first and unquotes a field only when it needs its
 * value.
 */
#include "core/CsvFields.h"
#include "support/CaseTables.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace ql;

TEST(CsvFields, Split)
{
    // A quote opens a field only at comma, semicolon or tab; an unclosed quote runs to the line's
    // end, and text after a closing quote stays in the same field.
    const struct {
        const char* line;
        char16_t delimiter;
        QStringList fields;
    } cases[] = {
        {"a,b,,c", u',', {"a", "b", "", "c"}},
        {"", u',', {""}},
        {",", u',', {"", ""}},
        {"\"x,y\",z", u',', {"\"x,y\"", "z"}},
        {"\"say \"\"hi\"\", ok\";2", u';', {"\"say \"\"hi\"\", ok\"", "2"}},
        {"\"open,to the end", u',', {"\"open,to the end"}},
        {"\"q\"tail,x", u',', {"\"q\"tail", "x"}},
        {"a\t\"b\tc\"", u'\t', {"a", "\"b\tc\""}},
        // No quoting at other delimiters.
        {"\"a:b\":c", u':', {"\"a", "b\"", "c"}},
    };
    // One vector is reused for every call, and its contents are checked as exactly the new split
    // each time.
    std::vector<QStringView> fields;
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        splitFields(line, QChar(c.delimiter), fields);
        QStringList got;
        for (QStringView f : fields)
            got << f.toString();
        EXPECT_EQ(got, c.fields) << c.line;
        // The first k fields alone are the first k of them all.
        for (qsizetype k = 1; k <= c.fields.size(); ++k) {
            splitFields(line, QChar(c.delimiter), fields, size_t(k));
            QStringList first;
            for (QStringView f : fields)
                first << f.toString();
            EXPECT_EQ(first, c.fields.mid(0, k)) << c.line << " first " << k;
        }
    }
}

TEST(CsvFields, Values)
{
    // Doubled quotes collapse to one, text after the closing quote is appended ("q"tail gives
    // qtail), and at a colon quotes are ordinary text and stay.
    EXPECT_EQ(fieldValue(u"\"say \"\"hi\"\"\"", u','), QStringLiteral("say \"hi\""));
    EXPECT_EQ(fieldValue(u"\"x,y\"", u';'), QStringLiteral("x,y"));
    EXPECT_EQ(fieldValue(u"\"q\"tail", u','), QStringLiteral("qtail"));
    EXPECT_EQ(fieldValue(u"plain", u','), QStringLiteral("plain"));
    EXPECT_EQ(fieldValue(u"\"kept\"", u':'), QStringLiteral("\"kept\""));
}

TEST(CsvFields, Delimiters)
{
    // A tab wins over a comma on the same line, a semicolon inside quotes does not count, a pipe
    // is recognised, and a line with no delimiter falls back to comma.
    EXPECT_EQ(detectDelimiter(u"a;b;c\r\nd;e;f\r\n"), QChar(u';'));
    EXPECT_EQ(detectDelimiter(u"a\tb,c\r\nd\te\r\n"), QChar(u'\t'));
    EXPECT_EQ(detectDelimiter(u"\"a;b\",c\r\n"), QChar(u','));
    EXPECT_EQ(detectDelimiter(u"a|b\r\n"), QChar(u'|'));
    EXPECT_EQ(detectDelimiter(u"plain\r\n"), QChar(u','));
    // Both the word "tab" and the two characters backslash and t mean a tab.
    EXPECT_EQ(delimiterFromText(QStringLiteral("tab")), QChar(u'\t'));
    EXPECT_EQ(delimiterFromText(QStringLiteral("\\t")), QChar(u'\t'));
    EXPECT_EQ(errorOf([] { delimiterFromText(QString()); }), QStringLiteral("The delimiter is empty"));
    EXPECT_EQ(errorOf([] { delimiterFromText(QStringLiteral("::")); }),
              QStringLiteral("The delimiter must be one character: ::"));
    // Field numbers run from 1 to 65535, and both ends are checked.
    EXPECT_EQ(errorOf([] { fieldNumberFromText(QStringLiteral("0")); }),
              QStringLiteral("Invalid field number: 0 (fields are counted from 1 to 65535)"));
    EXPECT_EQ(errorOf([] { fieldNumberFromText(QStringLiteral("65536")); }),
              QStringLiteral("Invalid field number: 65536 (fields are counted from 1 to 65535)"));
    EXPECT_EQ(fieldNumberFromText(QStringLiteral("65535")), 65535);
    EXPECT_EQ(fieldNumberFromText(QStringLiteral("12")), 12);
}
