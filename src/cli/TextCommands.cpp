/*
 * Registers the text commands of the command line: case changes, Turkish letters to Latin, UTF-8
 * repair, percent-encoding, date insertion, e-mail and word lists, and an address check. Each
 * entry pairs a name, its usage, its description and a lambda that reads its options from the
 * Invocation and calls a core function on the document. The PerLine value tells streams() whether
 * a command may run on blocks of whole lines. The later entries give no Input or PerLine value and
 * take CliCommand's defaults.
 */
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

// The values were checked against the command's description before it runs.
Alphabet alphabetOption(const Invocation& inv)
{
    // Only the exact value turkish selects the Turkish alphabet; any other text selects English.
    return inv.values.text(u"--alphabet") == QLatin1String("turkish") ? Alphabet::Turkish : Alphabet::English;
}

CliCommand caseCommand(const char* name, const char* description, CaseStyle style)
{
    // The case commands may run line by line because a line break passes through and ends a word
    // like any other non-letter, so cutting at line ends gives the same output.
    return {QString::fromLatin1(name), QStringLiteral("[--alphabet english|turkish]"), QString::fromUtf8(description),
            [style](Invocation& inv) {
                // The alphabet is read when the command runs, from that invocation's values.
                const Alphabet alphabet = alphabetOption(inv);
                return ChangeCaseOfDocument(inv.document, style, alphabet, inv.progress);
            }, CliCommand::Input::Document, CliCommand::PerLine::Lines};
}

QDateTime momentOption(const Invocation& inv)
{
    // Without --now, the local time of the run; with it, the given moment, which makes the output
    // repeatable.
    if (!inv.values.given(u"--now"))
        return QDateTime::currentDateTime();
    return inv.values.moment(u"--now");
}

const CliRegistration registration{
    caseCommand("uppercase", "Upper-case the whole document", CaseStyle::Upper),
    caseCommand("lowercase", "Lower-case the whole document", CaseStyle::Lower),
    caseCommand("capitalize", "Upper-case the first letter of every word, lower-case the rest", CaseStyle::FirstLetters),
    {QStringLiteral("turkish-to-latin"), QString(), QStringLiteral("Write the Turkish letters as plain Latin letters"),
     [](Invocation& inv) {
         // Arguments left over are rejected before the document is touched.
         inv.expectNoMoreArguments();
         return ConvertTurkishCharsToEnglishChars(inv.document, inv.progress);
     }, CliCommand::Input::Document, CliCommand::PerLine::Lines},
    perLine(documentCommand("repair-utf8",
                            "Repair Turkish letters whose UTF-8 bytes were read as single-byte characters (every other \"?\" becomes a soft g)",
                            ConvertErroneousUtf8ToAnsi)),
    // Its breaks become %0D%0A: one line, which a later step would see whole.
    perLine(documentCommand("http-encode", "Percent-encode the whole document for a web address or form", HTTPEncodeDocument),
            CliCommand::PerLine::LastStep),
    {QStringLiteral("insert-date"), QStringLiteral("FORM [--now YYYY-MM-DDTHH:MM:SS]"),
     QStringLiteral("Append the date or time as a new last line: FORM 1 date, 2 short-year date, 3 time, "
                    "4 date and time, 5 English date, 6 English date and time"),
     [](Invocation& inv) {
         // FORM picks one of the six styles in the description; the invocation's locale shapes the
         // date text.
         return InsertDate(inv.document, inv.values.integer(u"FORM"), inv.locale, momentOption(inv));
     }},
    {QStringLiteral("email-list"), QString(),
     QStringLiteral("Replace the document by its e-mail addresses, lower-cased, without repeats, sorted"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         // The collator sets the sort order of the addresses.
         return GenerateEmailList(inv.document, inv.collator, inv.progress);
     }},
    {QStringLiteral("check-emails"), QString(),
     QStringLiteral("Check one address per line; report the first bad one on standard error and exit 1 "
                    "(the document is written unchanged either way)"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         // The addresses are checked one line at a time, as views into the document.
         return FindErroneousEmails(splitLineViews(inv.document), inv.progress);
     }},
    {QStringLiteral("word-list"), QString(),
     QStringLiteral("Replace the document by its distinct words, lower-cased, sorted, one per line"),
     [](Invocation& inv) {
         inv.expectNoMoreArguments();
         // Words are taken from line views of the document and sorted by the invocation's
         // collator.
         return GenerateWordList(splitLineViews(inv.document), inv.collator, inv.progress);
     }},
};

} // namespace
} // namespace ql::cli
