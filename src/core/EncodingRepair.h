#pragma once
// Turkish text whose UTF-8 bytes were read as single-byte characters, repaired; and the
// percent-encoding of a text for a web address or form.
#include "core/CommandResult.h"
#include "core/Strings.h"

namespace ql {

// Each two-character sequence a Turkish letter's UTF-8 bytes became is that letter again, and
// every remaining "?" becomes "ğ".
QString RepairErroneousUtf8(QStringView s, const Progress* progress = nullptr);
CommandResult ConvertErroneousUtf8ToAnsi(QStringView document, const Progress* progress = nullptr);

// Letters and * - . @ _ stay, a space becomes "+", any other character up to U+00FF becomes
// "%" and its code in two upper-case hexadecimal digits. A character above U+00FF becomes the
// escaped bytes of its UTF-8 form (a surrogate pair as one code point; a lone surrogate as
// U+FFFD), so that the result is always a valid URL component.
QString HTTPEncode(QStringView s, const Progress* progress = nullptr);
CommandResult HTTPEncodeDocument(QStringView document);
CommandResult HTTPEncodeDocument(QStringView document, const Progress* progress);

} // namespace ql
