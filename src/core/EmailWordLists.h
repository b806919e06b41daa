#pragma once
// The e-mail addresses of a text, the check of a list of addresses, and the distinct words
// of a text.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QStringList>
#include <vector>

class QCollator;

namespace ql {

// a-z, A-Z, 0-9, "-", "." and "_": what an address is made of around its "@".
bool isAddressChar(QChar c);
// 0-9, A-Z, a-z and U+00C0 to U+00FF.
bool isWordChar(QChar c);

// One entry for every "@", in order, lower-cased: the run of address characters before it
// (not reaching into the previous entry) and the run after it. Duplicates stay.
QStringList FindEmails(QStringView document, const Progress* progress = nullptr);
// The entries without repeats, sorted; "No e-mail is found in the text!" when there are none.
CommandResult GenerateEmailList(QStringView document, const QCollator& collator,
                                const Progress* progress = nullptr);
QString noEmailMessage();

// The part of s after its first "."; empty when there is none.
QStringView EmailExtension(QStringView s);
// Empty when s passes, otherwise CR and the reason.
QString CheckEmail(QStringView s);
// The first row whose check fails is reported; row 0 is checked even when there are no rows.
CommandResult FindErroneousEmails(const std::vector<QStringView>& rows, const Progress* progress = nullptr);

// The distinct words of the rows, ASCII lower-cased, sorted, one per line, without the final
// line break.
QString WordListLine(const std::vector<QStringView>& rows, const QCollator& collator,
                     const Progress* progress = nullptr);
// The document that holds only that line.
CommandResult GenerateWordList(const std::vector<QStringView>& rows, const QCollator& collator,
                               const Progress* progress = nullptr);

} // namespace ql
