// The case submenu and its alphabet, the Turkish-to-Latin, repair and URL-encoding items, the
// Date submenu, and the e-mail and word lists. Each reads the editor, calls core and writes
// the result.
#include "ui/commands/DateClock.h"
#include "core/CaseConversion.h"
#include "core/DateInsertion.h"
#include "core/EmailWordLists.h"
#include "core/EncodingRepair.h"
#include "platform/IniFile.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/window/SettingKeys.h"
#include "ui/window/ViewToggles.h"

#include <QAction>
#include <vector>

namespace ql {
namespace {

// Reads the tick on the Turkish1 menu item. Ticked gives Turkish; anything else, including neither
// item ticked, gives English.
Alphabet alphabet(TAppForm& form)
{
    return form.isChecked(QStringLiteral("Turkish1")) ? Alphabet::Turkish : Alphabet::English;
}

// Returns a registration for a whole-document case change. The alphabet is read from the menu at
// the click, on the window's thread, and handed to the worker as a value, so the worker never
// touches the menu. The runner writes back whatever ChangeCaseOfDocument returns.
HandlerRegistration caseOfDocument(HandlerId id, CaseStyle style)
{
    return HandlerRegistration(id, [style](TAppForm& form) {
        const Alphabet a = alphabet(form);
        form.runner().runCommand([style, a](const QString& document, const Progress& progress) {
            return ChangeCaseOfDocument(document, style, a, &progress);
        });
    });
}

HandlerRegistration caseOfSelection(HandlerId id, CaseStyle style)
{
    // Start and length are read from the editor at the click and copied into the worker by [=].
    // For a selection of three units starting at 4, the worker gets 4 and 3 against whatever
    // document it is handed.
    return HandlerRegistration(id, [style](TAppForm& form) {
        const EditorAdapter& memo = form.Memo1();
        const qsizetype start = memo.selStart();
        const qsizetype length = memo.selLength();
        const Alphabet a = alphabet(form);
        form.runner().runCommand([=](const QString& document, const Progress& progress) {
            return ChangeCaseOfSelection(document, start, length, style, a, &progress);
        });
    });
}

// The tick moves and the setting is written only when the choice changes.
HandlerRegistration chooseAlphabet(HandlerId id, Alphabet chosen)
{
    return HandlerRegistration(id, [chosen](TAppForm& form) {
        // The menu's own ticks are the record of the current alphabet. The item name matching the
        // chosen alphabet is the one tested, and applyAlphabet is called with Store::Yes.
        const QString item = chosen == Alphabet::Turkish ? QStringLiteral("Turkish1") : QStringLiteral("English1");
        if (!form.isChecked(item))
            applyAlphabet(form, chosen, Store::Yes);
    });
}

// The Date submenu's item names in form order: index i holds the item that inserts form i + 1. So
// N8 pairs with form 1 and N13 with form 6, matching the insertDate rows below.
const char* const kDateItems[kDateFormCount] = {"N8", "N9", "N10", "N11", "N12", "N13"};

HandlerRegistration insertDate(HandlerId id, int form)
{
    // The date text is built before the run, and the worker only returns it. The second callback
    // appends it as a new line through addLine instead of the runner's usual write-back. memo
    // refers to the window's own editor and is captured by reference.
    return HandlerRegistration(id, [form](TAppForm& f) {
        // The moment is taken anew: it may differ from the one the caption shows.
        const QString line = DateText(form, f.locale(), f.extension<DateClock>().now());
        EditorAdapter& memo = f.Memo1();
        f.runner().runCommand([line](const QString&, const Progress&) { return CommandResult::replaced(line); },
                              [&memo](const CommandResult& r) { memo.addLine(*r.text); });
    });
}

// Each row pairs a handler id with what its item does. The rows are built during static
// initialisation.
const HandlerRegistration registrations[] = {
    caseOfDocument(handler::All2Click, CaseStyle::Upper),
    caseOfSelection(handler::Selected2Click, CaseStyle::Upper),
    caseOfDocument(handler::EntireDocument1Click, CaseStyle::FirstLetters),
    caseOfSelection(handler::Selected3Click, CaseStyle::FirstLetters),
    caseOfDocument(handler::All1Click, CaseStyle::Lower),
    caseOfSelection(handler::Selected1Click, CaseStyle::Lower),
    chooseAlphabet(handler::English1Click, Alphabet::English),
    chooseAlphabet(handler::Turkish1Click, Alphabet::Turkish),

    HandlerRegistration(handler::ConvertTurkishCharstoEnglishChars1Click, [](TAppForm& form) {
        form.runner().runCommand([](const QString& document, const Progress& progress) {
            return ConvertTurkishCharsToEnglishChars(document, &progress);
        });
    }),
    HandlerRegistration(handler::ConvertErroneousUTF8toANSI1Click, [](TAppForm& form) {
        form.runner().runCommand(
            [](const QString& document, const Progress& progress) { return ConvertErroneousUtf8ToAnsi(document, &progress); });
    }),
    HandlerRegistration(handler::HTTPEncode1Click, documentCommandHandler(HTTPEncodeDocument)),

    // The Date submenu shows, as its items' captions, what each would insert now.
    HandlerRegistration(handler::AddDate1Click, [](TAppForm& form) {
        // One text per date form, indexed from 0. Item i of kDateItems gets texts[i], and any item
        // the menu lacks is skipped.
        const auto texts = DateTexts(form.locale(), form.extension<DateClock>().now());
        for (int i = 0; i < kDateFormCount; ++i) {
            if (QAction* item = form.menuAction(QString::fromLatin1(kDateItems[i])))
                item->setText(texts[size_t(i)]);
        }
    }),
    insertDate(handler::N8Click, 1),
    insertDate(handler::N9Click, 2),
    insertDate(handler::N10Click, 3),
    insertDate(handler::N11Click, 4),
    insertDate(handler::N12Click, 5),
    insertDate(handler::N13Click, 6),

    HandlerRegistration(handler::GenerateEmailList1Click, [](TAppForm& form) {
        const QCollator& collator = form.collator();
        form.runner().runCommand([&collator](const QString& document, const Progress& progress) {
            return GenerateEmailList(document, collator, &progress);
        });
    }),
    HandlerRegistration(handler::FindErroneousEmails1Click, [](TAppForm& form) {
        // rowsForWorker gives a callable that the worker calls to get the rows. The document
        // string handed to the worker is ignored.
        const auto rows = form.Memo1().rowsForWorker();
        form.runner().runCommand(
            [&rows](const QString&, const Progress& progress) {
                const EditorAdapter::RowViews r = rows();
                return FindErroneousEmails(r.rows, &progress);
            });
    }),
    HandlerRegistration(handler::GenerateWordList1Click, [](TAppForm& form) {
        const auto rows = form.Memo1().rowsForWorker();
        const QCollator& collator = form.collator();
        // One replacement, so one undo brings the text back.
        EditorAdapter& memo = form.Memo1();
        // The second callback replaces the whole document with the single line, and ImlecNerede
        // runs once runCommand has returned.
        form.runner().runCommand(
            [&rows, &collator](const QString&, const Progress& progress) {
                const EditorAdapter::RowViews r = rows();
                return CommandResult::replaced(WordListLine(r.rows, collator, &progress));
            },
            [&memo](const CommandResult& r) { memo.setSoleLine(*r.text); });
        form.ImlecNerede();
    }),
};

} // namespace

} // namespace ql
