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

#include <QAction>
#include <vector>

namespace ql {
namespace {

Alphabet alphabet(TAppForm& form)
{
    return form.isChecked(QStringLiteral("Turkish1")) ? Alphabet::Turkish : Alphabet::English;
}

HandlerRegistration caseOfDocument(const char* name, CaseStyle style)
{
    return HandlerRegistration(name, [style](TAppForm& form) {
        form.applyResult(ChangeCaseOfDocument(form.Memo1().text(), style, alphabet(form), form.pendingEvents()));
    });
}

HandlerRegistration caseOfSelection(const char* name, CaseStyle style)
{
    return HandlerRegistration(name, [style](TAppForm& form) {
        EditorAdapter& memo = form.Memo1();
        form.applyResult(ChangeCaseOfSelection(memo.text(), memo.selStart(), memo.selLength(), style,
                                               alphabet(form), form.pendingEvents()));
    });
}

// The tick moves and the setting is written only when the choice changes.
HandlerRegistration chooseAlphabet(const char* name, Alphabet chosen)
{
    return HandlerRegistration(name, [chosen](TAppForm& form) {
        const QString item = chosen == Alphabet::Turkish ? QStringLiteral("Turkish1") : QStringLiteral("English1");
        const QString other = chosen == Alphabet::Turkish ? QStringLiteral("English1") : QStringLiteral("Turkish1");
        if (form.isChecked(item))
            return;
        form.setChecked(item, true);
        form.setChecked(other, false);
        form.Ini().WriteString(QStringLiteral("Options"), QStringLiteral("Alphabet"), alphabetSettingValue(chosen));
    });
}

const char* const kDateItems[kDateFormCount] = {"N8", "N9", "N10", "N11", "N12", "N13"};

HandlerRegistration insertDate(const char* name, int form)
{
    return HandlerRegistration(name, [form](TAppForm& f) {
        // The moment is taken anew: it may differ from the one the caption shows.
        f.Memo1().addLine(DateText(form, f.locale(), f.extension<DateClock>().now()));
    });
}

std::vector<QStringView> views(const QStringList& rows)
{
    return std::vector<QStringView>(rows.begin(), rows.end());
}

const HandlerRegistration registrations[] = {
    caseOfDocument("All2Click", CaseStyle::Upper),
    caseOfSelection("Selected2Click", CaseStyle::Upper),
    caseOfDocument("EntireDocument1Click", CaseStyle::FirstLetters),
    caseOfSelection("Selected3Click", CaseStyle::FirstLetters),
    caseOfDocument("All1Click", CaseStyle::Lower),
    caseOfSelection("Selected1Click", CaseStyle::Lower),
    chooseAlphabet("English1Click", Alphabet::English),
    chooseAlphabet("Turkish1Click", Alphabet::Turkish),

    HandlerRegistration("ConvertTurkishCharstoEnglishChars1Click", [](TAppForm& form) {
        form.applyResult(ConvertTurkishCharsToEnglishChars(form.Memo1().text(), form.pendingEvents()));
    }),
    HandlerRegistration("ConvertErroneousUTF8toANSI1Click", [](TAppForm& form) {
        form.applyResult(ConvertErroneousUtf8ToAnsi(form.Memo1().text(), form.pendingEvents()));
    }),
    HandlerRegistration("HTTPEncode1Click", [](TAppForm& form) {
        form.applyResult(HTTPEncodeDocument(form.Memo1().text()));
    }),

    // The Date submenu shows, as its items' captions, what each would insert now.
    HandlerRegistration("AddDate1Click", [](TAppForm& form) {
        const auto texts = DateTexts(form.locale(), form.extension<DateClock>().now());
        for (int i = 0; i < kDateFormCount; ++i) {
            if (QAction* item = form.menuAction(QString::fromLatin1(kDateItems[i])))
                item->setText(texts[size_t(i)]);
        }
    }),
    insertDate("N8Click", 1),
    insertDate("N9Click", 2),
    insertDate("N10Click", 3),
    insertDate("N11Click", 4),
    insertDate("N12Click", 5),
    insertDate("N13Click", 6),

    HandlerRegistration("GenerateEmailList1Click", [](TAppForm& form) {
        form.applyResult(GenerateEmailList(form.Memo1().text(), form.collator()));
    }),
    HandlerRegistration("FindErroneousEmails1Click", [](TAppForm& form) {
        const QStringList rows = form.Memo1().rows();
        form.applyResult(FindErroneousEmails(views(rows)));
    }),
    HandlerRegistration("GenerateWordList1Click", [](TAppForm& form) {
        const QStringList rows = form.Memo1().rows();
        // One replacement, so one undo brings the text back.
        form.Memo1().setSoleLine(WordListLine(views(rows), form.collator()));
        form.ImlecNerede();
    }),
};

} // namespace
} // namespace ql
