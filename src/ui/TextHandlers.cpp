// The case submenu and its alphabet, the Turkish-to-Latin, repair and URL-encoding items, the
// Date submenu, and the e-mail and word lists. Each reads the editor, calls core and writes
// the result.
#include "ui/TextHandlers.h"
#include "core/CaseConversion.h"
#include "core/DateInsertion.h"
#include "core/EmailWordLists.h"
#include "core/EncodingRepair.h"
#include "platform/IniFile.h"
#include "ui/AppForm.h"
#include "ui/EditorAdapter.h"
#include "ui/Handlers.h"
#include "ui/SettingKeys.h"
#include "ui/ViewToggles.h"

#include <QAction>
#include <vector>

namespace ql {
namespace {

// The chosen alphabet is held only as the tick on Turkish1.
Alphabet alphabet(TAppForm& form)
{
    return form.isChecked(QStringLiteral("Turkish1")) ? Alphabet::Turkish : Alphabet::English;
}

HandlerRegistration caseOfDocument(HandlerId id, CaseStyle style)
{
    return HandlerRegistration(id, [style](TAppForm& form) {
        // The progress object processes the window's pending events while a long conversion runs.
        const Progress events(reportByPendingEvents(form.pendingEvents()));
        form.applyResult(ChangeCaseOfDocument(form.Memo1().text(), style, alphabet(form), &events));
    });
}

HandlerRegistration caseOfSelection(HandlerId id, CaseStyle style)
{
    return HandlerRegistration(id, [style](TAppForm& form) {
        EditorAdapter& memo = form.Memo1();
        const Progress events(reportByPendingEvents(form.pendingEvents()));
        // Only the selected range, given by its start and length in the whole text, is converted.
        form.applyResult(ChangeCaseOfSelection(memo.text(), memo.selStart(), memo.selLength(), style,
                                               alphabet(form), &events));
    });
}

// The tick moves and the setting is written only when the choice changes.
HandlerRegistration chooseAlphabet(HandlerId id, Alphabet chosen)
{
    // Clicking the item that is already ticked does nothing.
    return HandlerRegistration(id, [chosen](TAppForm& form) {
        const QString item = chosen == Alphabet::Turkish ? QStringLiteral("Turkish1") : QStringLiteral("English1");
        if (!form.isChecked(item))
            applyAlphabet(form, chosen, Store::Yes);
    });
}

// Menu object names of the six date items. Index i matches date form i + 1 and entry i of
// DateTexts.
const char* const kDateItems[kDateFormCount] = {"N8", "N9", "N10", "N11", "N12", "N13"};

HandlerRegistration insertDate(HandlerId id, int form)
{
    // The form number runs from 1 to 6, matching the handlers below.
    return HandlerRegistration(id, [form](TAppForm& f) {
        // The moment is taken anew: it may differ from the one the caption shows.
        f.Memo1().addLine(DateText(form, f.locale(), f.extension<DateClock>().now()));
    });
}

// The views point into rows, so rows must outlive them. Each caller keeps its list in a local for
// the length of the call.
std::vector<QStringView> views(const QStringList& rows)
{
    return std::vector<QStringView>(rows.begin(), rows.end());
}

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
        const Progress events(reportByPendingEvents(form.pendingEvents()));
        form.applyResult(ConvertTurkishCharsToEnglishChars(form.Memo1().text(), &events));
    }),
    HandlerRegistration(handler::ConvertErroneousUTF8toANSI1Click, [](TAppForm& form) {
        form.applyResult(ConvertErroneousUtf8ToAnsi(form.Memo1().text()));
    }),
    HandlerRegistration(handler::HTTPEncode1Click, [](TAppForm& form) {
        form.applyResult(HTTPEncodeDocument(form.Memo1().text()));
    }),

    // The Date submenu shows, as its items' captions, what each would insert now.
    HandlerRegistration(handler::AddDate1Click, [](TAppForm& form) {
        const auto texts = DateTexts(form.locale(), form.extension<DateClock>().now());
        // An item whose action is not found is skipped.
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
        form.applyResult(GenerateEmailList(form.Memo1().text(), form.collator()));
    }),
    HandlerRegistration(handler::FindErroneousEmails1Click, [](TAppForm& form) {
        // The rows are copied into a local list, so the views passed on stay valid during the
        // call.
        const QStringList rows = form.Memo1().rows();
        form.applyResult(FindErroneousEmails(views(rows)));
    }),
    HandlerRegistration(handler::GenerateWordList1Click, [](TAppForm& form) {
        const QStringList rows = form.Memo1().rows();
        // One replacement, so one undo brings the text back.
        form.Memo1().setSoleLine(WordListLine(views(rows), form.collator()));
        // Called after the editor is changed directly, because this path does not go through
        // applyResult.
        form.ImlecNerede();
    }),
};

} // namespace

// Ticks exactly one alphabet item. The setting is written only when store is Store::Yes.
void applyAlphabet(TAppForm& form, Alphabet chosen, Store store)
{
    const bool turkish = chosen == Alphabet::Turkish;
    form.setChecked(QStringLiteral("Turkish1"), turkish);
    form.setChecked(QStringLiteral("English1"), !turkish);
    if (store == Store::Yes)
        writeSetting(form.Ini(), setting::Alphabet, alphabetSettingValue(chosen));
}

} // namespace ql
