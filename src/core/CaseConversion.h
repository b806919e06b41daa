#pragma once
// Case commands on the whole document or on the selection, under the English or the Turkish
// alphabet, and the Turkish letters written as plain Latin letters.
#include "core/CommandResult.h"
#include "core/Strings.h"

namespace ql {

enum class Alphabet { English, Turkish };
enum class CaseStyle { Upper, Lower, FirstLetters };

// The value stored for the Alphabet setting when the choice changes.
QString alphabetSettingValue(Alphabet alphabet);

// UpperCase / LowerCase / CapitalizeWords or their Turkish forms.
QString ChangeCase(const QString& s, CaseStyle style, Alphabet alphabet, const Progress* progress = nullptr);

// The whole text at once: line breaks pass through, and end a word like any non-letter.
CommandResult ChangeCaseOfDocument(const QString& document, CaseStyle style, Alphabet alphabet,
                                   const Progress* progress = nullptr);

// Only the selected characters (selStart 0-based, selLength characters) are converted, as a
// text of their own: the first selected character always starts a word.
CommandResult ChangeCaseOfSelection(const QString& document, qsizetype selStart, qsizetype selLength,
                                    CaseStyle style, Alphabet alphabet,
                                    const Progress* progress = nullptr);

// The twelve Turkish letters replaced by the Latin letters they are written with.
QString TurkishToLatin(QStringView s, const Progress* progress = nullptr);
CommandResult ConvertTurkishCharsToEnglishChars(QStringView document, const Progress* progress = nullptr);

} // namespace ql
