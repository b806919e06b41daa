/*
 * Drives the main window's text menu handlers by their menu item names, then checks the document
 * text, caret, stored settings and the prompts that follow. Each test builds its own Window
 * fixture, which pins the date clock to a fixed moment and turns word wrap off so rows are lines.
 * Scripted prompts record every message, so an empty call list shows a handler ran without asking
 * or reporting anything.
 */
#include "MainWindowFixture.h"
#include "platform/IniFile.h"
#include "support/QtPrinters.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/DateClock.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The moment the pinned clock returns; the date captions test expects 04.12.2012 and 14:05:09 from
// it.
const QDateTime kMoment(QDate(2012, 12, 4), QTime(14, 5, 9));

struct Window : MainWindowFixture {
    explicit Window(const char* locale = "en_US")
    {
        // For en_US the fixture's form is used as it stands; any other locale replaces it with a
        // window built for that locale.
        if (QLatin1String(locale) != QLatin1String("en_US"))
            form = makeTestWindow(prompts, dir.path(), QString::fromLatin1(locale));
        // Set after the possible rebuild, so the clock and wrap mode land on the window the test
        // actually uses.
        form->dateClock().now = [] { return kMoment; };
        // Rows are lines unless a test wants display rows.
        form->setWordWrap(false);
    }
    ql::EditorAdapter& memo() { return form->Memo1(); }
    // Reads Options/Alphabet from settings.ini in the test folder; an empty QString means nothing
    // was ever written.
    QString storedAlphabet() const
    {
        return ql::IniFile(path("settings.ini"), form->ansiCodePage())
            .ReadString(QStringLiteral("Options"), QStringLiteral("Alphabet"));
    }
};

// selStart and selLength are UTF-16 units, so a CR LF inside a selection counts as two; a length
// of 0 is an empty selection.
struct ItemCase {
    const char* item;
    bool turkish;
    const char* document;
    qsizetype selStart;
    qsizetype selLength;
    const char* expected;
};

TEST(TextHandlers, CaseItemsFollowTheTickedAlphabet)
{
    const ItemCase cases[] = {
        {"All2", false, "istanbul çiçek", 0, 0, "ISTANBUL çIçEK"},
        {"All2", true, "istanbul çiçek", 0, 0, "İSTANBUL ÇİÇEK"},
        {"All1", true, "IRMAK İZMİR", 0, 0, "ırmak izmir"},
        {"All1", false, "IRMAK İZMİR", 0, 0, "irmak İzmİr"},
        {"EntireDocument1", true, "iSTANBUL\r\nışık", 0, 0, "İstanbul\r\nIşık"},
        {"EntireDocument1", false, "one two\nthree", 0, 0, "One Two\r\nThree"},
        {"Selected3", false, "hello world", 2, 7, "heLlo World"},
        {"Selected2", true, "kitap\r\nkalem", 3, 5, "kitAP\r\nKalem"},
        {"Selected1", true, "KITAP", 1, 1, "KıTAP"},
        {"Selected2", false, "abc", 1, 0, "abc"},
        {"ConvertTurkishCharstoEnglishChars1", true, "Iğdır Şişli ÖÇÜ", 0, 0, "Igdir Sisli OCU"},
        {"ConvertErroneousUTF8toANSI1", false, "Ã‡iÃ§ek?", 0, 0, "Çiçekğ"},
        {"HTTPEncode1", false, "x=1 &\r\ny", 0, 0, "x%3D%31+%26%0D%0Ay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.document);
        // A fresh window per case, so a Turkish tick from one case never carries into the next.
        Window w;
        if (c.turkish)
            w.trigger("Turkish1");
        w.memo().setText(QString::fromUtf8(c.document));
        w.memo().setSelection(c.selStart, c.selLength);
        w.trigger(c.item);
        EXPECT_EQ(w.memo().text(), QString::fromUtf8(c.expected));
        // None of these items asks or reports anything, even when the selection is empty.
        EXPECT_TRUE(w.prompts.calls.empty());
    }
}

TEST(TextHandlers, TheAlphabetIsStoredOnlyWhenItChanges)
{
    Window w;
    EXPECT_TRUE(w.form->isChecked(QStringLiteral("English1")));
    // English is ticked at start, so the key stays unwritten and reads back empty.
    w.trigger("English1"); // already ticked: nothing is written
    EXPECT_EQ(w.storedAlphabet(), QString());

    w.trigger("Turkish1");
    EXPECT_TRUE(w.form->isChecked(QStringLiteral("Turkish1")));
    EXPECT_FALSE(w.form->isChecked(QStringLiteral("English1")));
    EXPECT_EQ(w.storedAlphabet(), QStringLiteral("Turkish"));

    // A second choice of the same alphabet writes nothing: a value changed behind the
    // window's back stays.
    ql::IniFile(w.path("settings.ini"), w.form->ansiCodePage())
        .WriteString(QStringLiteral("Options"), QStringLiteral("Alphabet"), QStringLiteral("marker"));
    w.trigger("Turkish1");
    EXPECT_TRUE(w.form->isChecked(QStringLiteral("Turkish1")));
    EXPECT_EQ(w.storedAlphabet(), QStringLiteral("marker"));

    // Switching back is a change, so it overwrites the marker.
    w.trigger("English1");
    EXPECT_TRUE(w.form->isChecked(QStringLiteral("English1")));
    EXPECT_FALSE(w.form->isChecked(QStringLiteral("Turkish1")));
    EXPECT_EQ(w.storedAlphabet(), QStringLiteral("English"));
}

// Even in a tr_TR window the captions use English month names and the day.month.year order, as
// these expectations show.
TEST(TextHandlers, TheDateSubmenuShowsTheMomentAndAppendsTheChosenForm)
{
    Window w("tr_TR");
    QMenu* dateMenu = w.form->findChild<QMenu*>(QStringLiteral("AddDate1"));
    ASSERT_NE(dateMenu, nullptr);
    // Captions are filled when the menu is about to show, so the signal is emitted by hand, as
    // opening it would.
    emit dateMenu->aboutToShow();
    const char* items[] = {"N8", "N9", "N10", "N11", "N12", "N13"};
    const char* captions[] = {"04.12.2012", "04.12.12", "14:05:09", "04.12.2012, 14:05:09",
                              "December 04, 2012", "December 04, 2012, 14:05:09"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(items[i]);
        EXPECT_EQ(w.form->menuAction(QString::fromLatin1(items[i]))->text(), QString::fromLatin1(captions[i]));
    }

    // The insertion takes the moment anew.
    w.form->dateClock().now = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 8, 7)); };
    w.memo().setText(QStringLiteral("abc"));
    // The date goes on a new line: a CR LF is added before it, and the caret ends after it.
    w.trigger("N12");
    EXPECT_EQ(w.memo().text(), QStringLiteral("abc\r\nMarch 07, 2026"));
    w.trigger("N11");
    EXPECT_EQ(w.memo().text(), QStringLiteral("abc\r\nMarch 07, 2026\r\n07.03.2026, 09:08:07"));
    EXPECT_EQ(w.memo().selStart(), w.memo().length());
    EXPECT_TRUE(w.form->modified());
    // The captions keep the moment of the last opening.
    EXPECT_EQ(w.form->menuAction(QStringLiteral("N8"))->text(), QStringLiteral("04.12.2012"));
}

TEST(TextHandlers, EmailListReplacesTheDocumentOrSaysNothingWasFound)
{
    Window w;
    w.memo().setText(QStringLiteral("Zed@Mail.com wrote to bob@mail.com\r\nand ZED@MAIL.COM"));
    w.trigger("GenerateEmailList1");
    EXPECT_EQ(w.memo().text(), QStringLiteral("bob@mail.com\r\nzed@mail.com\r\n"));
    EXPECT_TRUE(w.prompts.calls.empty());

    w.memo().setText(QStringLiteral("nobody here"));
    w.trigger("GenerateEmailList1");
    EXPECT_EQ(w.memo().text(), QStringLiteral("nobody here"));
    EXPECT_EQ(w.prompts.messages(), QStringList{QStringLiteral("No e-mail is found in the text!")});
}

// Only the first bad row is reported, so nodot on a later row goes unmentioned; address and reason
// are joined by two CRs.
TEST(TextHandlers, FindErroneousEmailsReportsTheFirstBadRow)
{
    Window w;
    const QString doc = QStringLiteral("good@mail.com\r\n.dot@mail.com\r\nnodot\r\n");
    w.memo().setText(doc);
    w.trigger("FindErroneousEmails1");
    EXPECT_EQ(w.prompts.messages(),
              QStringList{QStringLiteral("E-mail: .dot@mail.com\r\rE-mail starts with dot.")});
    EXPECT_EQ(w.memo().text(), doc);

    // A second window, so its prompt list starts empty.
    Window good;
    good.memo().setText(QStringLiteral("a@b.com\r\nc@d.org"));
    good.trigger("FindErroneousEmails1");
    EXPECT_TRUE(good.prompts.calls.empty());
}

// Words are lower-cased, merged and sorted with digits first, punctuation is dropped, and cats
// stays apart from cat.
TEST(TextHandlers, WordListBecomesTheDocument)
{
    Window w;
    w.memo().setText(QStringLiteral("The cat, the CAT\r\nand 3 cats."));
    w.trigger("GenerateWordList1");
    EXPECT_EQ(w.memo().text(), QStringLiteral("3\r\nand\r\ncat\r\ncats\r\nthe\r\n"));
    EXPECT_EQ(w.memo().selStart(), w.memo().length());

    // With no words the result is a lone CR LF.
    w.memo().setText(QStringLiteral("... !!"));
    w.trigger("GenerateWordList1");
    EXPECT_EQ(w.memo().text(), QStringLiteral("\r\n"));
}

TEST(TextHandlers, WithWordWrapTheWordListReadsDisplayRows)
{
    Window w;
    // Shown at a fixed size so wrapping has a real width to break at.
    w.form->resize(300, 400);
    w.form->show();
    const QString word(400, QLatin1Char('x'));
    w.memo().setText(word);
    w.form->setWordWrap(true);
    // Guards that wrapping took effect before the list is built.
    ASSERT_GT(w.memo().rowCount(), 1);
    w.trigger("GenerateWordList1");
    // The one long word comes back cut where its display rows end.
    const QString result = w.memo().text();
    ASSERT_TRUE(result.endsWith(QStringLiteral("\r\n")));
    // Dropping the final CR LF keeps split from yielding an empty last piece.
    const QStringList pieces = result.chopped(2).split(QStringLiteral("\r\n"));
    for (const QString& piece : pieces) {
        SCOPED_TRACE(piece.size());
        EXPECT_GT(piece.size(), 0);
        EXPECT_LT(piece.size(), word.size());
        EXPECT_EQ(piece, QString(piece.size(), QLatin1Char('x')));
    }
}

} // namespace
