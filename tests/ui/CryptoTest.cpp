/*
 * Drives the key dialog Tcrypt against a real main window and checks its captions and buttons, the
 * empty-key and empty-document messages, Cancel, a stopped run, the round trip through the editor,
 * key files on disk and the Code menu item. Each test builds its own Main, so the document and the
 * scripted prompts start fresh. Results are read back through the form's editor, its modified flag
 * and the messages the prompts recorded. pressOk shows the dialog without a modal loop, so a test
 * can check right after OK whether the dialog closed.
 */
#include "support/TestFiles.h"
#include "MainWindowFixture.h"
#include "core/KeyedCoding.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/Units.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/tools/Crypto.h"
#include "ui/editor/EditorAdapter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ql;

namespace {

using Main = MainWindowFixture;

// Runs dialog's OK as a user would, shown but not modal.
bool pressOk(Tcrypt& dialog)
{
    // The dialog must be shown first: isVisible after the click only tells whether OK closed it if
    // it was visible before.
    dialog.show();
    dialog.okButton()->click();
    // True means OK left the dialog open, as after a refused key; false means OK closed it.
    return dialog.isVisible();
}

} // namespace

TEST(KeyDialog, CaptionAndControls)
{
    Main m;
    Tcrypt code(*m.form, CodingDirection::Code);
    Tcrypt decode(*m.form, CodingDirection::Decode);
    EXPECT_EQ(code.windowTitle(), QStringLiteral("Code"));
    EXPECT_EQ(decode.windowTitle(), QStringLiteral("Decode"));
    EXPECT_EQ(code.size(), QSize(507, 144));
    EXPECT_EQ(code.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(code.okButton()->isDefault());
    EXPECT_EQ(code.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(code.loadButton()->text(), QStringLiteral("Load From File"));
    EXPECT_EQ(code.saveButton()->text(), QStringLiteral("Save To File"));
    auto* warning = code.findChild<QLabel*>(QStringLiteral("Warning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), QStringLiteral("Simple character shift, not encryption: do not rely on it to keep secrets."));
}

TEST(KeyDialog, EmptyKeyKeepsTheDialogOpenAndTheDocument)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("some text\r\n"));
    // Cleared so that the check at the end shows the refused OK did not mark the document.
    m.form->setModified(false);
    Tcrypt dialog(*m.form, CodingDirection::Code);
    EXPECT_TRUE(pressOk(dialog));
    EXPECT_EQ(m.prompts.messages(), QStringList{QStringLiteral("Key cannot be empty!")});
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("some text\r\n"));
    EXPECT_FALSE(m.form->modified());
}

TEST(KeyDialog, EmptyDocumentClosesTheDialog)
{
    Main m;
    Tcrypt dialog(*m.form, CodingDirection::Decode);
    dialog.Memo1().setText(QStringLiteral("key"));
    // With an empty document the dialog still closes as Accepted, and the message comes instead of
    // any coding.
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(m.prompts.messages(), QStringList{QStringLiteral("Write something first!")});
    EXPECT_TRUE(m.form->Memo1().text().isEmpty());
}

TEST(KeyDialog, CancelChangesNothing)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("text"));
    Tcrypt dialog(*m.form, CodingDirection::Code);
    dialog.Memo1().setText(QStringLiteral("key"));
    dialog.show();
    // Cancel hides the dialog as Rejected and never touches the form's editor.
    dialog.cancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("text"));
}

TEST(KeyDialog, StoppedCodingLeavesTheDocument)
{
    // The run is stopped in two ways: through the runner's cancel, or by closing the dialog while
    // it runs.
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "dialog closed" : "cancelled");
        Main m;
        // 19 units repeated 20000 times gives 380000 units, so the observer is called while done
        // is still below total.
        const QString text = QStringLiteral("some text to code\r\n").repeated(20000);
        m.form->Memo1().loadText(text);
        m.form->setModified(false);
        Tcrypt dialog(*m.form, CodingDirection::Code);
        dialog.Memo1().setText(QStringLiteral("key"));
        bool stopped = false;
        // Only the first report before the end stops the run; stopped keeps later reports from
        // stopping it again.
        m.form->runner().setReportObserver([&](qint64 done, qint64 total) {
            if (done >= total || stopped)
                return;
            stopped = true;
            // BlockingQueuedConnection waits until the dialog's thread has run the close, so this
            // observer must be called on another thread.
            if (byClosing)
                QMetaObject::invokeMethod(&dialog, [&] { dialog.close(); }, Qt::BlockingQueuedConnection);
            else
                m.form->runner().cancel();
        });
        // Cancelled, the dialog stays open for another try; closed, it goes once the run is over.
        pressOk(dialog);
        // Lets queued events run, so the close and the end of the run are handled before the
        // checks.
        QApplication::processEvents();
        EXPECT_EQ(dialog.isVisible(), !byClosing);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(m.form->Memo1().text(), text);
        // No undo step and no modified flag: a stopped run replaces nothing in the editor.
        EXPECT_FALSE(m.form->Memo1().canUndo());
        EXPECT_FALSE(m.form->modified());
        EXPECT_TRUE(m.prompts.calls.empty());
    }
}

// Coding puts every coded unit in the editor as it is, and decoding with the same key gives
// the document back unit for unit: also where a coded unit is a line break, a paragraph or
// line separator, NUL or half a surrogate pair.
TEST(KeyDialog, RoundTripThroughTheEditorKeepsEveryUnit)
{
    const QString document = QStringLiteral("First line\r\nSecond \u00e7 line\r\n\r\nlast");
    const struct {
        const char* name;
        QString coded; // what the first units of the coded text must be
    } cases[] = {
        {"CR", units({u'\r', u'x'})},
        {"LF", units({u'x', u'\n'})},
        {"CR LF pair made by coding", units({u'\r', u'\n'})},
        {"LF then CR", units({u'\n', u'\r'})},
        {"line separator", units({0x2028})},
        {"paragraph separator", units({0x2029, u'a'})},
        {"NUL", units({0x0000, 0x0000})},
        {"lone high surrogate", units({0xD800, u'a'})},
        {"lone low surrogate", units({0xDFFF})},
        {"low then high surrogate", units({0xDC00, 0xDBFF})},
        {"U+FDD0 and U+FEFF", units({0xFDD0, 0xFEFF})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Main m;
        m.form->Memo1().setText(document);
        // Key units that turn the first units of the document into the wanted ones; the rest of
        // the key is ordinary text, so the key is longer than the wanted units.
        QString key;
        // Each key unit is the wanted unit minus the document unit, wrapped to 16 bits by
        // char16_t; for CR over 'F' that is 13 - 70 = -57, stored as 65479, and 70 + 65479 wraps
        // back to 13.
        for (int i = 0; i < c.coded.size(); ++i)
            key.append(QChar(char16_t(c.coded[i].unicode() - document[i].unicode())));
        // The tail holds a CR LF too, so the key editor must keep a line break inside the key.
        key += QStringLiteral("k\r\ney");
        m.form->setModified(false);

        Tcrypt code(*m.form, CodingDirection::Code);
        code.Memo1().setText(key);
        ASSERT_EQ(code.Memo1().text(), key);
        EXPECT_FALSE(pressOk(code));
        const QString coded = m.form->Memo1().text();
        // Compared with CodeText unit for unit, so the editor must not rewrite breaks or odd units
        // in the coded text.
        EXPECT_EQ(coded, CodeText(document, key));
        EXPECT_EQ(coded.left(c.coded.size()), c.coded);
        EXPECT_TRUE(m.form->modified());

        Tcrypt decode(*m.form, CodingDirection::Decode);
        decode.Memo1().setText(key);
        EXPECT_FALSE(pressOk(decode));
        EXPECT_EQ(m.form->Memo1().text(), document);
        EXPECT_TRUE(m.prompts.calls.empty());
    }
}

TEST(KeyDialog, KeyFilesOnDisk)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("0123456789"));
    const QString key = QStringLiteral("first line\r\n\u011fsecond\r\n"); // ğ is not in windows-1252
    // Read and written on the runner's worker.
    int runs = 0;
    // running is true once per run, so runs counts the save and the load; the failed and the
    // cancelled load come after the check.
    QObject::connect(&m.form->runner(), &CommandRunner::runningChanged, [&](bool running) { runs += running; });
    {
        Tcrypt dialog(*m.form, CodingDirection::Code);
        dialog.Memo1().setText(key);
        m.prompts.fileNames.push_back(m.path("my.key"));
        // Button2Click saves the key through a save dialog; the inner scope destroys the dialog
        // before the file is read.
        dialog.Button2Click();
    }
    ASSERT_EQ(m.prompts.count(ScriptedPrompts::Kind::SaveFile), 1);
    const FileDialogRequest& request = m.prompts.calls.back().request;
    EXPECT_EQ(request.filter, QStringLiteral("Key Files (*.key)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("key"));
    // The key file starts with the UTF-8 mark and keeps the key's CR LF breaks as written.
    EXPECT_EQ(readBytes(m.path("my.key")), QByteArray("\xEF\xBB\xBF" "first line\r\n\xC4\x9Fsecond\r\n"));

    Tcrypt dialog(*m.form, CodingDirection::Code);
    m.prompts.fileNames.push_back(m.path("my.key"));
    // Button1Click loads the key back into the key editor through an open dialog with the same
    // filter.
    dialog.Button1Click();
    EXPECT_EQ(dialog.Memo1().text(), key);
    EXPECT_EQ(m.prompts.calls.back().request.filter, QStringLiteral("Key Files (*.key)"));
    EXPECT_EQ(runs, 2);

    // A file that cannot be read: the error box, and the key editor keeps its key.
    m.prompts.fileNames.push_back(m.path("missing.key"));
    dialog.Button1Click();
    EXPECT_EQ(dialog.Memo1().text(), key);
    ASSERT_EQ(m.prompts.errors().size(), 1);
    EXPECT_TRUE(m.prompts.errors()[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(m.path("missing.key"))));
    // A cancelled dialog does nothing.
    m.prompts.fileNames.push_back(std::nullopt);
    dialog.Button1Click();
    EXPECT_EQ(dialog.Memo1().text(), key);
    EXPECT_EQ(m.prompts.errors().size(), 1);
}

TEST(KeyDialog, FromTheMenu)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("abc"));
    QString caption;
    // A zero timer fires inside the modal loop that the menu item starts, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Tcrypt*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        // A key of one unit 1 shifts each unit by one, so "abc" becomes "bcd".
        dialog->Memo1().setText(QStringLiteral("\x01"));
        dialog->okButton()->click();
    });
    m.trigger("Code1");
    EXPECT_EQ(caption, QStringLiteral("Code"));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("bcd"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
