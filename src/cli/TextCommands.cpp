#include "cli/CliCommand.h"
#include "core/CaseConversion.h"
#include "core/DateInsertion.h"
#include "core/EmailWordLists.h"
#include "core/EncodingRepair.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

namespace ql::cli {
namespace {

Alphabet alphabetOption(Invocation& inv)
{
    const QString value = inv.option(QStringLiteral("--alphabet")).value_or(QStringLiteral("english"));
    if (value == QLatin1String("english"))
        return Alphabet::English;
    if (value == QLatin1String("turkish"))
        return Alphabet::Turkish;
    throw Error(QStringLiteral("Unknown alphabet: %1 (english or turkish)").arg(value));
}

CliCommand caseCommand(const char* name, const char* description, CaseStyle style)
{
    return {QString::fromLatin1(name), QStringLiteral("[--alphabet english|turkish]"), QString::fromUtf8(description),
            [style](Invocation& inv) {
                const Alphabet alphabet = alphabetOption(inv);
                inv.expectNoMoreArguments();
                return ChangeCaseOfDocument(inv.document, style, alphabet, inv.progress);
            }};
}

QDateTime momentOption(Invocation& inv)
{
    const std::optional<QString> now = inv.option(QStringLiteral("--now"));
    if (!now)
        return QDateTime::currentDateTime();
    const QDateTime moment = QDateTime::fromString(*now, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!moment.isValid())
        throw Error(QStringLiteral("Invalid moment: %1 (YYYY-MM-DDTHH:MM:SS)").arg(*now));
    return moment;
}

const CliRegistration registration{
    caseCommand("uppercase", "Upper-case the whole document", CaseStyle::Upper),
    caseCommand("lowercase", "Lower-case the whole document", CaseStyle::Lower),
    caseCommand("capitalize", "Upper-case the first letter of every word, lower-case the rest", CaseStyle::FirstLetters),
    {QStringLiteral("turkish-to-latin"), QString(), QStringLiteral("Write the Turkish letters as plain Latin letters"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         return ConvertTurkishCharsToEnglishChars(inv.document, inv.progress);
     }},
    documentCommand("repair-utf8",
                    "Repair Turkish letters whose UTF-8 bytes were read as single-byte characters (every other \"?\" becomes a soft g)",
                    ConvertErroneousUtf8ToAnsi),
    documentCommand("http-encode", "Percent-encode the whole document for a web address or form", HTTPEncodeDocument),
    {QStringLiteral("insert-date"), QStringLiteral("FORM [--now YYYY-MM-DDTHH:MM:SS]"),
     QStringLiteral("Append the date or time as a new last line: FORM 1 date, 2 short-year date, 3 time, "
                    "4 date and time, 5 English date, 6 English date and time"),
     [](Invocation& inv) {
         const QDateTime moment = momentOption(inv);
         const int form = StrToInt(inv.takeArgument(QStringLiteral("FORM")));
         inv.expectNoMoreArguments();
         return InsertDate(inv.document, form, inv.locale, moment);
     }},
    {QStringLiteral("email-list"), QString(),
     QStringLiteral("Replace the document by its e-mail addresses, lower-cased, without repeats, sorted"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         return GenerateEmailList(inv.document, inv.collator, inv.progress);
     }},
    {QStringLiteral("check-emails"), QString(),
     QStringLiteral("Check one address per line; report the first bad one on standard error and exit 1 "
                    "(the document is written unchanged either way)"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         return FindErroneousEmails(splitLineViews(inv.document), inv.progress);
     }},
    {QStringLiteral("word-list"), QString(),
     QStringLiteral("Replace the document by its distinct words, lower-cased, sorted, one per line"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         return GenerateWordList(splitLineViews(inv.document), inv.collator, inv.progress);
     }},
};

} // namespace
} // namespace ql::cli
