/*
 * Chooses between the English and Turkish case routines and applies them to a whole document or to
 * a clamped selection. It also maps the twelve Turkish letters to Latin with one table lookup per
 * character. An empty document or an empty selection still finishes a progress meter at zero and
 * reports the text unchanged.
 */
#include "core/CaseConversion.h"

#include <algorithm>

namespace ql {

QString alphabetSettingValue(Alphabet alphabet)
{
    return alphabet == Alphabet::Turkish ? QStringLiteral("Turkish") : QStringLiteral("English");
}

QString ChangeCase(const QString& s, CaseStyle style, Alphabet alphabet, const Progress* progress)
{
    const bool turkish = alphabet == Alphabet::Turkish;
    switch (style) {
    case CaseStyle::Upper:
        return turkish ? TurkishUpperCase(s, progress) : UpperCase(s, progress);
    case CaseStyle::Lower:
        return turkish ? TurkishLowerCase(s, progress) : LowerCase(s, progress);
    case CaseStyle::FirstLetters:
        return turkish ? TurkishCapitalizeWords(s, progress) : CapitalizeWords(s, progress);
    }
    // Reached only for a value outside the three styles; the text comes back as it was.
    return s;
}

CommandResult ChangeCaseOfDocument(const QString& document, CaseStyle style, Alphabet alphabet,
                                   const Progress* progress)
{
    if (document.isEmpty()) {
        // The meter is finished even though there is no work, so a watcher of the progress sees
        // the run end.
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    return CommandResult::replaced(ChangeCase(document, style, alphabet, progress));
}

CommandResult ChangeCaseOfSelection(const QString& document, qsizetype selStart, qsizetype selLength,
                                    CaseStyle style, Alphabet alphabet, const Progress* progress)
{
    // Out-of-range values are clamped, not rejected. For example, with 10 characters, selStart 8
    // and selLength 5 give start 8 and length 2; a negative start becomes 0.
    const qsizetype start = std::clamp<qsizetype>(selStart, 0, document.size());
    const qsizetype length = std::clamp<qsizetype>(selLength, 0, document.size() - start);
    if (length == 0) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    const QStringView doc(document);
    // The selection is converted as a string of its own, so no character before it affects the
    // case.
    const QString converted = ChangeCase(doc.mid(start, length).toString(), style, alphabet, progress);
    QString out;
    // Exact size of the result, since the converted part may differ in length from the original.
    out.reserve(document.size() - length + converted.size());
    out.append(doc.left(start));
    out.append(converted);
    out.append(doc.mid(start + length));
    return CommandResult::replaced(out);
}

namespace {
// In this order; no replacement is the find of a later step, so one pass over the
// characters gives the result of the twelve replace-alls.
constexpr char16_t kTurkishToLatin[][2] = {
    {u'ı', u'i'}, {u'ğ', u'g'}, {u'ü', u'u'}, {u'ş', u's'}, {u'ö', u'o'}, {u'ç', u'c'},
    {u'Ğ', u'G'}, {u'Ü', u'U'}, {u'Ş', u'S'}, {u'İ', u'I'}, {u'Ö', u'O'}, {u'Ç', u'C'}};

char16_t latinOf(char16_t c)
{
    // Ç (U+00C7) is the lowest code in the table, so ASCII and most Latin-1 skip the scan.
    if (c < 0xC7) // below every Turkish letter
        return c;
    // A linear scan of twelve pairs; the first match wins.
    for (const auto& step : kTurkishToLatin)
        if (step[0] == c)
            return step[1];
    return c;
}
} // namespace

QString TurkishToLatin(QStringView s, const Progress* progress)
{
    // Each character is mapped on its own, so the length of the text is kept.
    return mapCharacters(s, [](char16_t c) { return latinOf(c); }, progress);
}

CommandResult ConvertTurkishCharsToEnglishChars(QStringView document, const Progress* progress)
{
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    return CommandResult::replaced(TurkishToLatin(document, progress));
}

} // namespace ql
