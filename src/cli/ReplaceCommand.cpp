/*
 * Registers replace, which takes FIND, REPLACEMENT and its two flags from values already read
 * against its synopsis and passes them to replaceAllOccurrences.
 */
#include "cli/CliCommand.h"
#include "core/Find.h"

namespace ql::cli {
namespace {

const CliRegistration registration{
    {QStringLiteral("replace"), QStringLiteral("FIND REPLACEMENT [--ignore-case] [--whole-word]"),
     QStringLiteral("Replace every occurrence of FIND by REPLACEMENT, left to right; a replacement is never "
                    "searched again. Exact and case-sensitive, as the editor's Replace; --ignore-case lets "
                    "A-Z and a-z match either case; --whole-word takes only occurrences with no letter or "
                    "digit right before or after them. Refuses when FIND does not occur"),
     [](Invocation& inv) {
         const ArgumentValues& v = inv.values;
         // The braced options are positional, ignore-case first and whole-word second; swapping
         // them would swap what the two flags do.
         return replaceAllOccurrences(inv.document, v.text(u"FIND"), v.text(u"REPLACEMENT"),
                                      {v.given(u"--ignore-case"), v.given(u"--whole-word")}, inv.progress);
     }},
};

} // namespace
} // namespace ql::cli
