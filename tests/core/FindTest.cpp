#include "core/Find.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ql;

namespace {

// The editor's state as the Find Next / Replace buttons see and leave it.
struct Editor {
    QString text;
    qsizetype selStart = 0;
    qsizetype selLength = 0;

    bool findNextPress(const QString& what)
    {
        const auto r = findNext(text, selStart, selLength, what);
        if (!r)
            return false;
        selStart = r->start;
        selLength = r->length;
        return true;
    }
    bool replacePress(const QString& what, const QString& with)
    {
        const auto step = replaceNext(text, selStart, selLength, what, with);
        if (!step)
            return false;
        text.replace(step->found.start, step->found.length, with);
        selStart = step->caretAfter;
        selLength = 0;
        return true;
    }
};

} // namespace

TEST(FindNext, MovesForwardThroughOccurrencesAndNeverWraps)
{
    Editor e{QStringLiteral("abcabc")};
    ASSERT_TRUE(e.findNextPress(QStringLiteral("abc")));
    EXPECT_EQ(e.selStart, 0);
    EXPECT_EQ(e.selLength, 3);
    ASSERT_TRUE(e.findNextPress(QStringLiteral("abc")));
    EXPECT_EQ(e.selStart, 3);
    EXPECT_EQ(e.selLength, 3);
    EXPECT_FALSE(e.findNextPress(QStringLiteral("abc")));
    EXPECT_EQ(e.selStart, 3); // a miss leaves the selection alone
    EXPECT_EQ(e.selLength, 3);
}

TEST(FindNext, Cases)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype selStart, selLength;
        QString what;
        std::optional<TextRange> expected;
    };
    const Case cases[] = {
        {"case matters", "abc", 0, 0, "ABC", std::nullopt},
        {"empty find text", "abc", 0, 0, "", std::nullopt},
        {"empty document", "", 0, 0, "a", std::nullopt},
        {"caret at the end", "abc", 3, 0, "a", std::nullopt},
        {"starts after the selection, not at the caret", "aXaXa", 1, 2, "a", TextRange{4, 1}},
        {"caret inside a word", "abcabc", 1, 0, "abc", TextRange{3, 3}},
        {"line breaks are two characters", "ab\r\ncd", 0, 0, "cd", TextRange{4, 2}},
        {"across a line break", "ab\r\ncd", 0, 0, "b\r\nc", TextRange{1, 4}},
        {"no wildcard", "a.c abc", 0, 0, "a.c", TextRange{0, 3}},
        {"no whole-word test", "cabin", 0, 0, "abi", TextRange{1, 3}},
        {"a NUL is a character", QString::fromUtf16(u"x\0y", 3), 0, 0, QString::fromUtf16(u"\0y", 2), TextRange{1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findNext(c.text, c.selStart, c.selLength, c.what), c.expected);
    }
}

TEST(Replace, EachPressReplacesTheNextOccurrence)
{
    Editor e{QStringLiteral("a-b-c")};
    ASSERT_TRUE(e.replacePress(QStringLiteral("-"), QStringLiteral("+")));
    EXPECT_EQ(e.text, QStringLiteral("a+b-c"));
    EXPECT_EQ(e.selStart, 2);
    EXPECT_EQ(e.selLength, 0);
    ASSERT_TRUE(e.replacePress(QStringLiteral("-"), QStringLiteral("+")));
    EXPECT_EQ(e.text, QStringLiteral("a+b+c"));
    EXPECT_FALSE(e.replacePress(QStringLiteral("-"), QStringLiteral("+")));
    EXPECT_EQ(e.text, QStringLiteral("a+b+c"));
}

TEST(Replace, AfterFindNextReplacesTheOccurrenceAfterTheSelectedOne)
{
    Editor e{QStringLiteral("xx")};
    ASSERT_TRUE(e.findNextPress(QStringLiteral("x")));
    EXPECT_EQ(e.selStart, 0);
    ASSERT_TRUE(e.replacePress(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(e.text, QStringLiteral("xy"));
    EXPECT_EQ(e.selStart, 2);
}

TEST(Replace, AReplacementHoldingTheFindTextIsNotSearchedAgain)
{
    Editor e{QStringLiteral("a a")};
    int presses = 0;
    while (e.replacePress(QStringLiteral("a"), QStringLiteral("aa")))
        ASSERT_LT(++presses, 10);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(e.text, QStringLiteral("aa aa"));
}

TEST(Replace, NotFoundMessage)
{
    EXPECT_EQ(searchNotFoundMessage(), QStringLiteral("Search String Not Found!"));
}

// The buffer keeps a text in chunks of a few thousand units: the search chunk by chunk finds
// what the search in the joined text finds, also where an occurrence crosses one seam or
// several, and after an edit has cut a chunk.
TEST(FindNext, InAChunkedSnapshotAsInItsText)
{
    QString text(20000, u'x');
    std::vector<qsizetype> seams;
    qsizetype end = 0;
    TextSnapshot(text).forEachChunk(0, text.size(), [&](QStringView chunk) {
        end += chunk.size();
        seams.push_back(end);
        return true;
    });
    seams.pop_back(); // the end of the text is no seam
    ASSERT_GE(seams.size(), 4u);
    text.replace(seams[0] - 2, 5, QStringLiteral("abcab"));   // across the first seam
    text.replace(seams[1] - 1, 4, QStringLiteral("b\r\na")); // the break of a line across the second
    text.replace(seams[2], 1, QStringLiteral("a"));            // just after the third
    TextBuffer buffer(text);
    buffer.insert(seams[3] - 1, QStringLiteral("cab")); // an edit cuts the fourth chunk
    const TextSnapshot snapshot = buffer.snapshot();
    const QString joined = snapshot.text();

    std::vector<qsizetype> starts = {0, 1, joined.size() - 1, joined.size(), joined.size() + 1};
    for (const qsizetype seam : seams)
        for (qsizetype s = seam - 6; s <= seam + 1; ++s)
            starts.push_back(s);
    const QString across = joined.mid(seams[0] - 1500, 6000); // longer than a chunk
    for (const QString& what : {QStringLiteral("abcab"), QStringLiteral("b\r\na"), QStringLiteral("a"),
                                QStringLiteral("cab"), QStringLiteral("xxx"), across, QStringLiteral("zz"),
                                QString(), joined, joined + QStringLiteral("x")}) {
        for (const qsizetype start : starts) {
            SCOPED_TRACE(std::to_string(what.size()) + " units from " + std::to_string(start));
            EXPECT_EQ(findNext(snapshot, start, 0, what), findNext(joined, start, 0, what));
            const auto a = replaceNext(snapshot, start, 1, what, QStringLiteral("xy"));
            const auto b = replaceNext(joined, start, 1, what, QStringLiteral("xy"));
            ASSERT_EQ(a.has_value(), b.has_value());
            if (a) {
                EXPECT_EQ(a->found, b->found);
                EXPECT_EQ(a->caretAfter, b->caretAfter);
            }
        }
    }
    // The seams are where the occurrences are.
    EXPECT_EQ(findNext(snapshot, 0, 0, QStringLiteral("abcab")), (TextRange{seams[0] - 2, 5}));
}

// Replace All of quillory-text, by default the text that pressing Replace from the start of
// the document until "Search String Not Found!" leaves.
TEST(ReplaceAll, ByDefaultAsReplacePressedUntilNotFound)
{
    const struct {
        const char* text;
        const char* what;
        const char* with;
    } cases[] = {
        {"a-b-c", "-", "+"},       {"aaa", "aa", "b"},       {"xx", "x", "xx"},
        {"Aa aA", "a", ""},        {"a\r\nb\r\n", "\r\n", ";"}, {"çöğ çöğ", "öğ", "O"},
        {"abcabc", "abcabc", "z"}, {"ab", "b", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Editor editor{QString::fromUtf8(c.text)};
        const QString what = QString::fromUtf8(c.what);
        const QString with = QString::fromUtf8(c.with);
        while (editor.replacePress(what, with)) {
        }
        const CommandResult r = replaceAllOccurrences(QString::fromUtf8(c.text), what, with, {});
        ASSERT_TRUE(r.text.has_value());
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(*r.text, editor.text);
    }
}

TEST(ReplaceAll, Options)
{
    const struct {
        const char* text;
        const char* what;
        const char* with;
        bool ignoreCase;
        bool wholeWord;
        const char* expected; // null: refused, nothing found
    } cases[] = {
        {"Cat cat CAT", "cat", "dog", false, false, "Cat dog CAT"},
        {"Cat cat CAT", "cat", "dog", true, false, "dog dog dog"},
        // Only A-Z and a-z fold: the program's own case rule.
        {"İi Ii", "i", "x", true, false, "İx xx"},
        {"cat concat cat9 cat_ cat.", "cat", "dog", false, true, "dog concat cat9 dog_ dog."},
        // A letter of the analysis's words (Turkish, U+00C0..U+00FF) joins a word too.
        {"şcat catç cat", "cat", "x", false, true, "şcat catç x"},
        // An occurrence refused as no whole word is skipped by one unit, not by its length.
        {"aaa aa", "aa", "b", false, true, "aaa b"},
        {"CAT concat", "cat", "dog", true, true, "dog concat"},
        {"abc", "x", "y", false, false, nullptr},
        {"abc", "", "y", false, false, nullptr},
        {"concat", "cat", "dog", false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.what);
        const CommandResult r = replaceAllOccurrences(QString::fromUtf8(c.text), QString::fromUtf8(c.what),
                                                      QString::fromUtf8(c.with), {c.ignoreCase, c.wholeWord});
        if (!c.expected) {
            EXPECT_TRUE(r.refused);
            EXPECT_FALSE(r.text.has_value());
            EXPECT_EQ(r.message, searchNotFoundMessage());
            continue;
        }
        ASSERT_TRUE(r.text.has_value());
        EXPECT_EQ(*r.text, QString::fromUtf8(c.expected));
    }
}
