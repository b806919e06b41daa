// Every menu command is one undo step: each command of the menu runs once on a small document
// (its dialog accepted as it opens, or its window driven), and a single Ctrl+Z in the editor
// gives back exactly the text it started from. The table below classifies every handler of the
// command table; an item added to the menu fails here until it is classified.
#include "MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "ui/commands/CommandTable.h"
#include "ui/tools/Crypto.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/ExtractText.h"
#include "ui/tools/FilterLinesForm.h"
#include "ui/tools/FindReplaceDialogs.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/FileMenu.h"
#include "ui/commands/FunMenu.h"
#include "ui/commands/HelpMenu.h"
#include "ui/commands/InsertMenu.h"
#include "ui/commands/ListsMenu.h"
#include "ui/commands/RecipesMenu.h"
#include "ui/commands/OptionsMenu.h"
#include "ui/commands/TextMenu.h"
#include "ui/commands/ToolsMenu.h"
#include "ui/commands/ViewMenu.h"
#include "ui/tools/ListToolDialog.h"
#include "ui/tools/PatternDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

using namespace ql;

namespace {

// Blank, duplicate, padded and mixed-case lines, addresses, Turkish letters and a repairable
// UTF-8 pair, no final break: every text command finds something to change here.
const QString kDocument = QString::fromUtf8(" Zeta miXed a@b.com \r\nalpha\r\n\r\nalpha\r\nağaç İst Ã§\r\n   \r\n"
                                            "Beta x.y@z.org\r\ngamma delta epsilon\r\nc\r\nEee ffff\r\nhh\r\nq w e");
// The selection the selection commands work on: " Zeta miXed ".
constexpr int kSelStart = 0;
constexpr int kSelLength = 12;

// Fixture for one command run. openWindow finds the first visible window of the given type among
// the main window's children, searching at any depth, and gives null when none is shown.
struct Bench : MainWindowFixture {
    EditorAdapter& memo() { return form->Memo1(); }

    template <class Window>
    Window* openWindow()
    {
        for (Window* w : form->findChildren<Window*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
};

// Changes: the command must alter the text, and one Ctrl+Z must restore it. Leaves: the text must
// equal kDocument afterwards. Excluded: the command is not run, and why gives the reason.
enum class Effect { Changes, Leaves, Excluded };

// The default member initialisers let the helpers below build an entry from the effect alone.
// before runs ahead of the handler, modal runs while its dialog is open, and after runs once the
// handler returns.
struct Classified {
    Effect effect;
    const char* why = "";                        // the reason an excluded command is not run
    std::function<void(Bench&)> before = {};     // answers and files the command will ask for
    std::function<void(QDialog&)> modal = {};    // acts on its modal dialog (default: its default button)
    std::function<void(Bench&)> after = {};      // drives the window it opened
};

// Helpers for the common entries: changes takes an optional before hook, and excluded needs its
// reason.
Classified changes(std::function<void(Bench&)> before = {}) { return {Effect::Changes, "", std::move(before)}; }
Classified leaves() { return {Effect::Leaves}; }
Classified excluded(const char* why) { return {Effect::Excluded, why}; }

template <class Window>
Classified filterWindow(const char* text)
{
    // The window is looked up after the handler returns, so the filter command must leave it
    // shown. The text goes into Edit1, and Button1 runs the filter.
    Classified c{Effect::Changes};
    c.after = [text](Bench& b) {
        Window* w = b.openWindow<Window>();
        // An ASSERT inside the lambda ends only the lambda, so a missing window fails the test
        // without stopping the loop over commands.
        ASSERT_NE(w, nullptr);
        w->Edit1->setText(QString::fromUtf8(text));
        w->Button1->click();
    };
    return c;
}

Classified keyDialog()
{
    Classified c{Effect::Changes};
    c.modal = [](QDialog& d) {
        // Code and decode share this entry: the key is typed into the Tcrypt dialog's Memo1, and
        // its OK button is clicked.
        auto* key = qobject_cast<Tcrypt*>(&d);
        ASSERT_NE(key, nullptr);
        key->Memo1().setText(QStringLiteral("k3y"));
        key->okButton()->click();
    };
    return c;
}

// A list tool's dialog with values typed into its edits; "" names the other list from the clipboard.
Classified listDialog(std::map<QString, QString> values)
{
    Classified c{Effect::Changes};
    // An empty-name key selects the clipboard as the other list: before puts its text on the
    // clipboard ahead of the run, and modal ticks fromClipboard. Every other key names an edit of
    // the dialog, which must exist and gets the value.
    if (values.count(QString()))
        c.before = [text = values[QString()]](Bench&) { QGuiApplication::clipboard()->setText(text); };
    // values is captured by copy because the modal hook runs after listDialog has returned.
    c.modal = [values](QDialog& d) {
        auto* tool = qobject_cast<ListToolDialog*>(&d);
        ASSERT_NE(tool, nullptr);
        for (const auto& [name, value] : values) {
            if (name.isEmpty()) {
                tool->fromClipboard->setChecked(true);
            } else {
                ASSERT_NE(tool->edit(name), nullptr);
                tool->edit(name)->setText(value);
            }
        }
        // With an empty map, only OK is clicked, so the tool runs with its default settings.
        tool->okButton->click();
    };
    return c;
}

const std::map<MenuHandler, Classified>& classification()
{
    // Built once on first use and keyed by handler. Each command row's handler is looked up here,
    // and a handler named by several rows shares one entry.
    static const std::map<MenuHandler, Classified> table = {
        {handler::FileNew1Execute, changes([](Bench& b) { b.prompts.answers.push_back(Prompts::Answer::No); })},
        {handler::FileOpen1Execute, excluded("a document read from a file starts a new undo history")},
        {handler::FileSave1Execute, leaves()},
        {handler::FileSaveAsItemClick, leaves()},
        {handler::FilePrintSetup1Execute, leaves()},
        {handler::FilePrint1Execute, leaves()},
        {handler::FileExit1Execute, leaves()}, // the save question is answered Cancel: the window stays
        {handler::EditUndo1Execute, excluded("it is the undo itself")},
        {handler::EditCut1Execute, changes()},
        {handler::EditCopy1Execute, leaves()},
        {handler::EditPaste1Execute,
         changes([](Bench&) { QGuiApplication::clipboard()->setText(QStringLiteral("pasted")); })},
        {handler::EditDelete1Execute, changes()},
        {handler::Find1Click, leaves()},
        {handler::Replace1Click,
         [] {
             Classified c{Effect::Changes};
             c.after = [](Bench& b) {
                 // The Replace dialog is driven after the handler returns. The search and
                 // replacement texts are set and the replace signal is emitted directly, and
                 // "alpha" occurs twice in kDocument, so the text changes.
                 TReplaceDialog& d = ReplaceDialog1(*b.form);
                 d.setTexts(QStringLiteral("alpha"), QStringLiteral("omega"));
                 emit d.replace();
             };
             return c;
         }()},
        {handler::EditSelectAll1Execute, leaves()},
        {handler::Wordwrap1Click, leaves()},
        {handler::StatusBar1Click, leaves()},
        {handler::AlwaysonTop1Click, leaves()},
        {handler::FullScreen1Click, leaves()},
        {handler::FontProperties1Click, leaves()},
        {handler::BackgroundColor1Click, leaves()},
        {handler::ANSI1Click, leaves()},
        {handler::UTF81Click, leaves()},
        {handler::AddDate1Click, leaves()},
        {handler::N8Click, changes()},
        {handler::N9Click, changes()},
        {handler::N10Click, changes()},
        {handler::N11Click, changes()},
        {handler::N12Click, changes()},
        {handler::N13Click, changes()},
        {handler::oExistingLines1Click, changes()},
        {handler::InsertNumbers1Click, changes()},
        {handler::oBeginningOfLines1Click, changes()},
        {handler::oEndOfLines1Click, changes()},
        {handler::Analyzethetext1Click, leaves()},
        {handler::CompareTwoTexts1Click, leaves()},
        {handler::Code1Click, keyDialog()},
        {handler::Decode1Click, keyDialog()},
        {handler::Extract1Click,
         [] {
             Classified c{Effect::Changes};
             c.after = [](Bench& b) {
                 // The extract window is driven after the handler returns: the text is typed into
                 // its Memo1, and OK is clicked.
                 TExtract* w = b.openWindow<TExtract>();
                 ASSERT_NE(w, nullptr);
                 w->Memo1().setText(QStringLiteral("$GETLINE[2]\r\n"));
                 w->okButton()->click();
             };
             return c;
         }()},
        {handler::IDTransformer1Click, leaves()},
        {handler::CropLines1Click, changes()},
        {handler::SeparateLines1Click, changes()},
        {handler::ConvertErroneousUTF8toANSI1Click, changes()},
        {handler::ConvertTurkishCharstoEnglishChars1Click, changes()},
        {handler::DeleteEmptyLines1Click, changes()},
        {handler::rulyEmptyLines1Click, changes()},
        {handler::DeleteSameLines1Click, changes()},
        {handler::GenerateEmailList1Click, changes()},
        {handler::FindErroneousEmails1Click, leaves()},
        {handler::FilterLines1Click, filterWindow<TFilter>("alpha")},
        {handler::FilterLinesbyCharacters1Click, filterWindow<TFilterCharacter>("a")},
        {handler::FilterLinesbyLength1Click, filterWindow<TFilterUsingLength>("5")},
        {handler::GenerateWordList1Click, changes()},
        {handler::HTTPEncode1Click, changes()},
        {handler::ReverseLines1Click, changes()},
        {handler::ReverseLineContents1Click, changes()},
        {handler::SeparateLines2Click, changes()},
        {handler::SortLines1Click, changes()},
        {handler::LineLength1Click, changes()},
        {handler::rimBoth1Click, changes()},
        {handler::rimLeft1Click, changes()},
        {handler::rimRight1Click, changes()},
        {handler::All2Click, changes()},
        {handler::Selected2Click, changes()},
        {handler::EntireDocument1Click, changes()},
        {handler::Selected3Click, changes()},
        {handler::All1Click, changes()},
        {handler::Selected1Click, changes()},
        {handler::English1Click, leaves()},
        {handler::Turkish1Click, leaves()},
        {handler::ImportPictureAsText1Click, changes([](Bench& b) {
             // A 3 by 2 white bitmap with one black pixel at (1, 1) is saved in the fixture's
             // folder and queued as the file name the import will ask for, so the import has a
             // picture to turn into text.
             QImage picture(3, 2, QImage::Format_RGB32);
             picture.fill(Qt::white);
             picture.setPixel(1, 1, qRgb(0, 0, 0));
             const QString path = b.path("picture.bmp");
             ASSERT_TRUE(picture.save(path, "BMP"));
             b.prompts.fileNames.push_back(path);
         })},
        {handler::Computerwillpresskeys1Click,
         excluded("replays the document as typing, key by key; each typed key is an edit of its own, "
                  "as typing by hand is")},
        {handler::KeyPressSimulator1Click, excluded("switches the typing mode; the keys the user then presses are typing")},
        {handler::RandomizeLines1Click, changes()}, // twelve lines: the same order comes back once in 479 million
        {handler::HelpAbout1Execute, leaves()},
        {handler::SortNatural1Click, changes()},
        {handler::SortNaturalDescending1Click, changes()},
        {handler::SortNumeric1Click, changes()},
        {handler::SortNumericDescending1Click, changes()},
        {handler::SortByField1Click, listDialog({{"--delimiter", " "}, {"--field", "2"}})},
        {handler::DeleteSameLinesOptions1Click, listDialog({})},
        {handler::KeepUniqueLines1Click, listDialog({})},
        {handler::KeepRepeatedLines1Click, listDialog({})},
        {handler::CountLines1Click, listDialog({})},
        {handler::PatternFilter1Click,
         [] {
             Classified c{Effect::Changes};
             // The pattern "^a" matches lines that start with a, such as "alpha", so filtering
             // changes the text.
             c.modal = [](QDialog& d) {
                 auto* pattern = qobject_cast<PatternDialog*>(&d);
                 ASSERT_NE(pattern, nullptr);
                 pattern->patternEdit->setText(QStringLiteral("^a"));
                 pattern->okButton->click();
             };
             return c;
         }()},
        {handler::LinesAlsoIn1Click, listDialog({{"", "alpha\nc"}})},
        {handler::LinesNotIn1Click, listDialog({{"", "alpha\nc"}})},
        {handler::AddLinesFrom1Click, listDialog({{"", "new"}})},
        {handler::LinesInOneOnly1Click, listDialog({{"", "alpha\nnew"}})},
        {handler::KeepColumns1Click, listDialog({{"--delimiter", " "}, {"LIST", "1"}})},
        {handler::DeleteColumns1Click, listDialog({{"--delimiter", " "}, {"LIST", "1"}})},
        {handler::ReorderColumns1Click, listDialog({{"--delimiter", " "}, {"LIST", "2,1"}})},
        {handler::SplitLinesAt1Click, listDialog({{"DELIMITER", " "}})},
        {handler::JoinLinesWith1Click, listDialog({{"SEPARATOR", "+"}})},
        {handler::RecipesMenuPopup, leaves()},
        {handler::RecordRecipe1Click, leaves()},
        {handler::SaveRecipeAs1Click, excluded("writes the recorded steps to a file chosen in a dialog")},
        {handler::RunRecipe1Click, excluded("runs a recipe file chosen in a dialog; its one undo step is "
                                            "checked where recipes are")},
        {handler::EditRecipe1Click, excluded("opens the recipe's steps in their own dialog")},
        {handler::RunRecipeOnFiles1Click, excluded("writes the files chosen in a dialog, never the document")},
        {handler::RecentRecipe1Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe2Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe3Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe4Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe5Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe6Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe7Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe8Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe9Click, leaves()}, // no recipe run yet: the item is empty
        {handler::RecentRecipe10Click, leaves()}, // no recipe run yet: the item is empty
    };
    return table;
}

// Runs handler with whatever modal dialog it shows handled by act (or its default button).
void runHandler(Bench& b, ql::MenuHandler handler, const std::function<void(QDialog&)>& act)
{
    // A repeating zero-interval timer polls each time an event loop turns, so it picks up a modal
    // dialog whenever the handler shows it inside its nested loop. A command that shows no dialog
    // just returns, and the timer is destroyed with this function.
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping first means a dialog is handled only once, and a dialog that act itself opens
        // is not handled again here.
        watcher.stop();
        if (act) {
            act(*dialog);
        } else {
            // With no act, the dialog's default button is clicked, as pressing Enter would do. If
            // no button is default, nothing is clicked and the reject below closes the dialog.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isDefault()) {
                    button->click();
                    break;
                }
        }
        // A dialog still open after act is rejected so its exec returns and the handler can
        // finish.
        if (dialog->isVisible())
            dialog->reject();
    });
    watcher.start();
    // A false result means the handler did not run, which counts as a failure for this command.
    ASSERT_TRUE(b.form->runHandler(handler)) << "the handler did not run";
}

void closeToolWindows(Bench& b)
{
    // Closes every visible top-level window other than the main window, so the tool windows that
    // the command or its after hook opened are gone before the text is checked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != b.form.get() && w->isVisible())
            w->close();
}

void undoByKey(Bench& b)
{
    // Ctrl+Z goes to the editor widget as a key press and release, so the undo runs through the
    // editor's own key handling, as the user's keystroke would.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(b.editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(b.editor(), &release);
}

} // namespace

TEST(UndoEveryCommand, EveryMenuHandlerIsClassified)
{
    // The map keeps each handler once even when several items run it. The item name is used only
    // in the failure message.
    std::map<MenuHandler, const char*> inMenu; // a handler and the item that runs it
    for (const CommandRow& row : commandTable())
        if (row.handler)
            inMenu[row.handler] = row.name;
    // Every handler in the menu must appear in the classification, so a new menu item fails here
    // until it is classified.
    for (const auto& [handler, item] : inMenu)
        EXPECT_TRUE(classification().count(handler))
            << item << " runs a menu command this test does not know: classify it in the table";
    int index = 0;
    // The reverse check: a classified handler that no menu row runs is reported by its position in
    // the table.
    for (const auto& [handler, how] : classification()) {
        EXPECT_TRUE(inMenu.count(handler)) << "classified handler " << index << " is run by no menu item";
        ++index;
    }
    // What stays usable while a command runs must leave the document alone.
    for (const CommandRow& row : commandTable()) {
        const auto found = classification().find(row.handler);
        // Rows flagged DuringRun must be classified as Leaves, and an unclassified one fails too.
        if (row.flags & CommandRow::DuringRun) {
            EXPECT_TRUE(found != classification().end() && found->second.effect == Effect::Leaves)
                << row.name << " is usable during a run but changes the document";
        }
    }
}

TEST(UndoEveryCommand, OneCtrlZRestoresTheDocument)
{
    int changing = 0;
    for (const CommandRow& row : commandTable()) {
        if (!row.handler)
            continue;
        // Rows sharing a handler run it once each.
        const auto found = classification().find(row.handler);
        if (found == classification().end())
            continue; // reported by EveryMenuHandlerIsClassified
        const Classified& how = found->second;
        if (how.effect == Effect::Excluded)
            continue;
        SCOPED_TRACE(row.name);

        // A fresh main window for each command keeps the runs apart. The focus and the
        // 12-character selection are set before the before hook, so selection commands have " Zeta
        // miXed " to work on.
        Bench b;
        b.memo().loadText(kDocument);
        b.editor()->setFocus();
        b.memo().setSelection(kSelStart, kSelLength);
        if (how.before)
            how.before(b);
        runHandler(b, row.handler, how.modal);
        if (how.after)
            how.after(b);
        closeToolWindows(b);
        // No command may report an error through the prompts, whichever effect it has.
        EXPECT_EQ(b.prompts.errors(), QStringList());

        if (how.effect == Effect::Leaves) {
            EXPECT_EQ(b.memo().text(), kDocument) << "the command changed the text: classify it as Changes";
            continue;
        }
        ++changing;
        // The changed text must differ, or the undo check below would pass without undoing
        // anything.
        EXPECT_NE(b.memo().text(), kDocument) << "the command changed nothing here";
        // Dialogs and tool windows took the focus, so it is returned to the editor before the
        // Ctrl+Z.
        b.editor()->setFocus();
        undoByKey(b);
        EXPECT_EQ(b.memo().text(), kDocument) << "one Ctrl+Z did not restore the document";
    }
    // More than 40 commands must have been run and undone, so the test cannot pass by skipping
    // most of the table.
    EXPECT_GT(changing, 40);
}
