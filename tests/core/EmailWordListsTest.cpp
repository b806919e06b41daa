/*
 * Checks the e-mail and word-list commands on fixed inputs: finding address runs around at signs,
 * building a lower-cased, deduplicated, locale-sorted address list, reporting the first rule a bad
 * address breaks, and turning document rows into a sorted list of distinct words. Table tests wrap
 * each case in SCOPED_TRACE so a failure names its input.
 */
#include "core/EmailWordLists.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QCollator>
#include <QLocale>

using namespace ql;

namespace {

// Builds the collator that the sorting commands take from a locale code, so the expected orders
// follow that locale.
QCollator collator(const char* name) { return makeCollator(QLocale(QString::fromLatin1(name))); }

TEST(FindEmails, TakesTheAddressCharacterRunsAroundEveryAt)
{
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"Write to Ali.Veli@Example.COM today", {"ali.veli@example.com"}},
        {"@start here", {"@start"}},
        {"a lone @ sign", {"@"}},
        {"end of sentence a@b.com.", {"a@b.com."}},
        {"plus+tag@host.org", {"tag@host.org"}},
        {"çiçek@ağaç.com", {"ek@a"}},
        {"x_y-z.1@d_1-2.tr,next@n.net", {"x_y-z.1@d_1-2.tr", "next@n.net"}},
        // The run before the second "@" was taken by the first address.
        {"a@b@c", {"a@b", "@c"}},
        {"a@@b", {"a@", "@b"}},
        {"one@x\r\ntwo@y\n", {"one@x", "two@y"}},
        {"no address here", {}},
        {"tab\tme@x.org\x01y", {"me@x.org"}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        QStringList want;
        for (const char* e : expected)
            want << QString::fromUtf8(e);
        EXPECT_EQ(FindEmails(QString::fromUtf8(text)), want);
    }
}

TEST(GenerateEmailList, DropsRepeatsAndSortsInLocaleOrder)
{
    // The zed spellings fold into one after lower-casing, the underscore-led address sorts first,
    // and the last address is also followed by CR LF.
    const CommandResult r = GenerateEmailList(
        QStringLiteral("Zed@Mail.com wrote to bob@mail.com\r\nand ZED@MAIL.COM; also _x@y.z"), collator("en_US"));
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(*r.text, QStringLiteral("_x@y.z\r\nbob@mail.com\r\nzed@mail.com\r\n"));
    EXPECT_TRUE(r.message.isEmpty());
}

TEST(GenerateEmailList, ReportsWhenThereIsNoAddress)
{
    // A text with no at sign is refused with a message and no new text, while an empty document
    // gets neither.
    const CommandResult none = GenerateEmailList(QStringLiteral("no at sign"), collator("en_US"));
    EXPECT_FALSE(none.text.has_value());
    EXPECT_TRUE(none.refused);
    EXPECT_EQ(none.message, QStringLiteral("No e-mail is found in the text!"));
    const CommandResult empty = GenerateEmailList(QString(), collator("en_US"));
    EXPECT_FALSE(empty.text.has_value());
    EXPECT_TRUE(empty.message.isEmpty());
}

TEST(CheckEmail, TheFirstRuleThatHoldsGivesTheReason)
{
    // The first failing rule gives the reason, and each reason starts with a CR. The dot test
    // comes first, so the empty string reports the missing dot.
    const std::pair<const char*, const char*> cases[] = {
        {"ali@example.com", ""},
        {"", "\rE-mail does not include dot."},
        {"ali@example", "\rE-mail does not include dot."},
        {".ali@example.com", "\rE-mail starts with dot."},
        {".", "\rE-mail starts with dot."},
        {"-ali@example.com", "\rE-mail starts with hyphen."},
        {"ali@example.", "\rE-mail has no extension."},
        {"ali.", "\rE-mail has no extension."},
        // Only these rules are checked.
        {"word.word", ""},
        {"two @ at@s.x", ""},
        {" ali@example.com", ""},
    };
    for (const auto& [address, reason] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(CheckEmail(QString::fromLatin1(address)), QString::fromLatin1(reason));
    }
    // EmailExtension takes everything after the first dot; with no dot it is empty.
    EXPECT_EQ(EmailExtension(u"a.b.c"), QStringLiteral("b.c"));
    EXPECT_TRUE(EmailExtension(u"abc").isEmpty());
}

TEST(FindErroneousEmails, ReportsOnlyTheFirstBadRow)
{
    // Only the second row is reported: "E-mail: ", then the row, a CR, then the reason with its
    // own leading CR.
    const QString doc = QStringLiteral("good@mail.com\r\n.dot@mail.com\r\nnodot@mail\r\n");
    const CommandResult r = FindErroneousEmails(splitLineViews(doc));
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.text.has_value());
    EXPECT_EQ(r.message, QStringLiteral("E-mail: .dot@mail.com\r\rE-mail starts with dot."));

    const QString good = QStringLiteral("a@b.com\r\nc@d.org");
    const CommandResult ok = FindErroneousEmails(splitLineViews(good));
    EXPECT_FALSE(ok.refused);
    EXPECT_TRUE(ok.message.isEmpty());

    // Row 0 is looked at even when there are no rows.
    EXPECT_EQ(FindErroneousEmails({}).message, QStringLiteral("E-mail: \r\rE-mail does not include dot."));
    EXPECT_EQ(FindErroneousEmails(splitLineViews(u"x@y.com\r\n\r\n")).message,
              QStringLiteral("E-mail: \r\rE-mail does not include dot."));
}

TEST(WordList, DistinctAsciiLowerCasedWordsInLocaleOrder)
{
    // Only ASCII is lower-cased, so "Élan" and "élan" stay apart. "ğ", "İ", "ı" and "ş" end a
    // word, while "ç", "é", "×" and "÷" stay inside one. No break follows the last entry.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"en_US", "The cat, the CAT and 3 cats.", "3\r\nand\r\ncat\r\ncats\r\nthe"},
        {"en_US", "ağaç", "a\r\naç"},
        {"en_US", "Élan élan ÉLAN", "élan\r\nÉlan"},
        {"en_US", "Paris PARIS paris", "paris"},
        {"en_US", "a×b÷c", "a×b÷c"},
        {"en_US", "İzmir ışık", "k\r\nzmir"},
        {"en_US", "one\r\ntwo one", "one\r\ntwo"},
        {"en_US", "", ""},
        {"en_US", "... !!", ""},
        // Turkish order puts "ç" between "c" and "d".
        {"tr_TR", "d ç c", "c\r\nç\r\nd"},
    };
    for (const auto& [locale, text, expected] : cases) {
        SCOPED_TRACE(text);
        const QString doc = QString::fromUtf8(text);
        EXPECT_EQ(WordListLine(splitLineViews(doc), collator(locale)), QString::fromUtf8(expected));
    }
}

TEST(WordList, TheDocumentIsTheListAndOneLineBreak)
{
    // GenerateWordList adds one CR LF, so an empty row list still yields that break.
    const QString doc = QStringLiteral("b a\r\nb");
    EXPECT_EQ(GenerateWordList(splitLineViews(doc), collator("en_US")).text.value_or(QString()),
              QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(GenerateWordList({}, collator("en_US")).text.value_or(QString()), QStringLiteral("\r\n"));
}

TEST(WordList, AWordNeverSpansTwoRows)
{
    const std::vector<QStringView> rows = {u"hel", u"lo"};
    EXPECT_EQ(WordListLine(rows, collator("en_US")), QStringLiteral("hel\r\nlo"));
}

} // namespace
