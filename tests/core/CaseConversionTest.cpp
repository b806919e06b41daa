/*
 * Checks case conversion and Turkish-to-Latin replacement on whole documents and on selections,
 * under the English and Turkish alphabets, which differ mainly on dotted and dotless i.
 * Conversions return a CommandResult whose text is empty when the document is left alone. Random
 * texts from a fixed seed check that the one-pass Turkish mappings equal chains of ReplaceAll
 * followed by the generic case functions, and a long text checks that progress is reported while
 * it is converted.
 */
#include "core/CaseConversion.h"
#include "core/Strings.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

using namespace ql;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// input and expected are UTF-8 literals, decoded with QString::fromUtf8 before the call.
struct CaseCase {
    const char* input;
    CaseStyle style;
    Alphabet alphabet;
    const char* expected;
};

TEST(ChangeCaseOfDocument, ConvertsTheWholeTextUnderEitherAlphabet)
{
    // Under English only ASCII letters change, so "ç" and "ı" stay as they are. FirstLetters
    // lowers the rest of each word and raises a letter after any non-letter, so "3rd" becomes
    // "3Rd" and, with "é" ending a word here, "cafés" becomes "CaféS".
    const CaseCase cases[] = {
        {"istanbul çiçek", CaseStyle::Upper, Alphabet::English, "ISTANBUL çIçEK"},
        {"istanbul çiçek", CaseStyle::Upper, Alphabet::Turkish, "İSTANBUL ÇİÇEK"},
        {"ışık", CaseStyle::Upper, Alphabet::Turkish, "IŞIK"},
        {"ışık", CaseStyle::Upper, Alphabet::English, "ışıK"},
        {"IRMAK İZMİR", CaseStyle::Lower, Alphabet::Turkish, "ırmak izmir"},
        {"IRMAK İZMİR", CaseStyle::Lower, Alphabet::English, "irmak İzmİr"},
        {"DIŞ ÇĞÖÜ", CaseStyle::Lower, Alphabet::Turkish, "dış çğöü"},
        {"iSTANBUL", CaseStyle::FirstLetters, Alphabet::Turkish, "İstanbul"},
        {"iSTANBUL", CaseStyle::FirstLetters, Alphabet::English, "Istanbul"},
        {"ışık ılık", CaseStyle::FirstLetters, Alphabet::Turkish, "Işık Ilık"},
        {"hELLO wORLD", CaseStyle::FirstLetters, Alphabet::English, "Hello World"},
        {"3rd o'neil", CaseStyle::FirstLetters, Alphabet::English, "3Rd O'Neil"},
        {"cafés", CaseStyle::FirstLetters, Alphabet::English, "CaféS"},
        {"cafés", CaseStyle::FirstLetters, Alphabet::Turkish, "CaféS"},
        {"ÇARŞI İÇİ", CaseStyle::FirstLetters, Alphabet::Turkish, "Çarşı İçi"},
        {"one two\nthree", CaseStyle::FirstLetters, Alphabet::English, "One Two\nThree"},
        {"a\r\nb", CaseStyle::Upper, Alphabet::Turkish, "A\r\nB"},
        {"x", CaseStyle::FirstLetters, Alphabet::English, "X"},
        {"i", CaseStyle::FirstLetters, Alphabet::Turkish, "İ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const CommandResult r = ChangeCaseOfDocument(QString::fromUtf8(c.input), c.style, c.alphabet);
        // ASSERT returns from the whole test body, so a missing text stops the remaining cases
        // too.
        ASSERT_TRUE(r.text.has_value());
        EXPECT_EQ(*r.text, QString::fromUtf8(c.expected));
        EXPECT_TRUE(r.message.isEmpty());
    }
}

TEST(ChangeCaseOfDocument, LeavesAnEmptyDocumentAlone)
{
    // An empty document yields no text, the same signal as "left alone".
    EXPECT_FALSE(ChangeCaseOfDocument(QString(), CaseStyle::Upper, Alphabet::Turkish).text.has_value());
}

// start and length count UTF-16 units of the decoded document, and a CR LF counts as two.
struct SelectionCase {
    const char* document;
    qsizetype start;
    qsizetype length;
    CaseStyle style;
    Alphabet alphabet;
    const char* expected; // nullptr: the document is left alone
};

TEST(ChangeCaseOfSelection, ConvertsOnlyTheSelectedCharactersAsATextOfTheirOwn)
{
    // The selection is converted as text of its own and put back, so in "hello world" at 2 for 7
    // the part "llo wor" becomes "Llo Wor", giving "heLlo World".
    const SelectionCase cases[] = {
        // The first selected character starts a word even inside a word.
        {"hello world", 2, 7, CaseStyle::FirstLetters, Alphabet::English, "heLlo World"},
        {"hello", 4, 1, CaseStyle::FirstLetters, Alphabet::English, "hellO"},
        {"kitap", 1, 1, CaseStyle::FirstLetters, Alphabet::Turkish, "kİtap"},
        {"abc\r\ndef", 2, 4, CaseStyle::Upper, Alphabet::English, "abC\r\nDef"},
        {"şişli ılık", 0, 5, CaseStyle::Upper, Alphabet::Turkish, "ŞİŞLİ ılık"},
        {"ŞİŞLİ IRMAK", 6, 5, CaseStyle::Lower, Alphabet::Turkish, "ŞİŞLİ ırmak"},
        {"ŞİŞLİ IRMAK", 6, 5, CaseStyle::Lower, Alphabet::English, "ŞİŞLİ irmak"},
        {"abc", 0, 3, CaseStyle::Upper, Alphabet::English, "ABC"},
        {"abc", 1, 0, CaseStyle::Upper, Alphabet::English, nullptr},
        {"", 0, 0, CaseStyle::Upper, Alphabet::English, nullptr},
        // A selection that reaches past the end is cut at the end.
        {"abc", 2, 9, CaseStyle::Upper, Alphabet::English, "abC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 [%2,%3]").arg(QString::fromUtf8(c.document)).arg(c.start).arg(c.length).toStdString());
        const CommandResult r = ChangeCaseOfSelection(QString::fromUtf8(c.document), c.start, c.length, c.style, c.alphabet);
        // A zero-length selection or an empty document must give no text at all, not an unchanged
        // copy.
        if (!c.expected) {
            EXPECT_FALSE(r.text.has_value());
            continue;
        }
        ASSERT_TRUE(r.text.has_value());
        EXPECT_EQ(*r.text, QString::fromUtf8(c.expected));
    }
}

TEST(TurkishToLatin, ReplacesTheTwelveLettersOnly)
{
    // Only ığüşöç and their capitals are replaced; â, î, û, é and ñ pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Iğdır Şişli ÖÇÜ", "Igdir Sisli OCU"},
        {"ığüşöçĞÜŞİÖÇ", "igusocGUSIOC"},
        {"âîû é ñ", "âîû é ñ"},
        // A decomposed letter (s and a combining cedilla) is not the precomposed one.
        {"s\xCC\xA7", "s\xCC\xA7"},
        {"plain\r\nASCII 123", "plain\r\nASCII 123"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(TurkishToLatin(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
    // The command form gives no text for an empty document, as ChangeCaseOfDocument does.
    EXPECT_FALSE(ConvertTurkishCharsToEnglishChars(QString()).text.has_value());
}

// The rules are stated as chains of replace-alls; the one-pass mappings must agree with
// those chains on any text made of the letters involved.
QString randomText(QRandomGenerator& g, const QString& alphabet, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet[int(g.bounded(alphabet.size()))];
    return s;
}

QString chain(QString s, const std::vector<std::pair<const char*, const char*>>& steps)
{
    for (const auto& [find, repl] : steps)
        s = ReplaceAll(s, QString::fromUtf8(find), QString::fromUtf8(repl));
    return s;
}

TEST(OnePassMappings, AgreeWithTheirReplaceAllChains)
{
    // The fixed seed makes all 200 texts the same on every run, so a failure can be repeated.
    QRandomGenerator g(7);
    // Besides the Turkish letters, the set holds ASCII letters, line breaks and non-Turkish
    // accented letters, so each mapping must leave those to the generic step or leave them alone.
    const QString letters = QString::fromUtf8("çğıiöüşÇĞIİÖÜŞaAzZsS. \r\nâé");
    const std::vector<std::pair<const char*, const char*>> upper = {
        {"ç", "Ç"}, {"ğ", "Ğ"}, {"ı", "I"}, {"i", "İ"}, {"ö", "Ö"}, {"ü", "Ü"}, {"ş", "Ş"}};
    const std::vector<std::pair<const char*, const char*>> lower = {
        {"Ç", "ç"}, {"Ğ", "ğ"}, {"İ", "i"}, {"I", "ı"}, {"Ö", "ö"}, {"Ü", "ü"}, {"Ş", "ş"}};
    const std::vector<std::pair<const char*, const char*>> latin = {
        {"ı", "i"}, {"ğ", "g"}, {"ü", "u"}, {"ş", "s"}, {"ö", "o"}, {"ç", "c"},
        {"Ğ", "G"}, {"Ü", "U"}, {"Ş", "S"}, {"İ", "I"}, {"Ö", "O"}, {"Ç", "C"}};
    // The lengths cycle from 1 to 40: round 0 gives 1 character, round 39 gives 40 and round 40
    // gives 1 again.
    for (int round = 0; round < 200; ++round) {
        const QString s = randomText(g, letters, 1 + round % 40);
        SCOPED_TRACE(s.toStdString());
        // The Turkish replacements run first and the generic UpperCase or LowerCase handles every
        // letter they leave.
        EXPECT_EQ(TurkishUpperCase(s), UpperCase(chain(s, upper)));
        EXPECT_EQ(TurkishLowerCase(s), LowerCase(chain(s, lower)));
        // The Latin chain has no case step, so anything outside its twelve letters must come back
        // unchanged.
        EXPECT_EQ(TurkishToLatin(s), chain(s, latin));
    }
}

TEST(TurkishCase, ReportsDuringLongTexts)
{
    int calls = 0;
    // Each of the 300000 'i' characters must become U+0130, dotted capital I.
    const QString big(300000, QLatin1Char('i'));
    // The callback ignores both of its arguments and only counts how often it is called.
    const Progress progress([&](qint64, qint64) { ++calls; });
    const QString upper = TurkishUpperCase(big, &progress);
    EXPECT_EQ(upper, QString(300000, QChar(0x0130)));
    // At least four calls show that progress is reported several times during one long conversion,
    // not only once at the end.
    EXPECT_GE(calls, 4);
}

} // namespace
