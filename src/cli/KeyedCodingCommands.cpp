#include "cli/CliCommand.h"
#include "core/Error.h"
#include "core/IdTransform.h"
#include "core/KeyedCoding.h"
#include "core/LineList.h"
#include "platform/DocumentFile.h"
#include "platform/KeyFile.h"

namespace ql::cli {
namespace {

// One of --key and --key-file, as the command's description checked before it runs.
QString takeKey(const Invocation& inv)
{
    const ArgumentValues& v = inv.values;
    return v.given(u"--key") ? v.text(u"--key") : readKeyFile(v.text(u"--key-file"), inv.ansi);
}

CommandResult runCoding(Invocation& inv, CodingDirection direction)
{
    const QString key = takeKey(inv);
    CommandResult result = KeyedCoding(direction, inv.document, key, inv.progress);
    // The editor only shows its message on an empty document; here nothing done is a refusal.
    if (inv.document.isEmpty())
        result.refused = true;
    // A coded text can hold lone surrogates, which no UTF-8 or code page can: whenever the
    // text written is a coded one (the result of code, or the input of a decode that did
    // not run), it goes out as UTF-16.
    const bool writesCodedText = (direction == CodingDirection::Code) == result.text.has_value();
    const QString& written = result.text ? *result.text : inv.document;
    if (writesCodedText && !written.isEmpty())
        inv.outputEncoding = TextEncoding::Utf16LeBom;
    return result;
}

QStringList readLinesFile(const QString& path, const CodePage& ansi)
{
    return splitLines(readDocumentFile(path, ansi));
}

CommandResult runIdTransform(Invocation& inv)
{
    const QStringList abbreviations = readLinesFile(inv.takeArgument(QStringLiteral("ABBREVIATIONS_FILE")), inv.ansi);
    const QStringList texts = readLinesFile(inv.takeArgument(QStringLiteral("MATCHING_FILE")), inv.ansi);
    inv.expectNoMoreArguments();
    if (!idTransformPossible(abbreviations.size(), texts.size()))
        throw Error(idCountMismatchMessage(abbreviations.size(), texts.size()));
    inv.output = joinLines(TransformIds(abbreviations, texts, splitLines(inv.document), inv.progress));
    return CommandResult::unchanged();
}

const CliRegistration registration{
    {QStringLiteral("code"), QStringLiteral("(--key TEXT | --key-file FILE)"),
     QStringLiteral("Shift every character by the key (not encryption); writes UTF-16LE with a "
                    "byte-order mark, the one form that holds every coded character"),
     [](Invocation& inv) { return runCoding(inv, CodingDirection::Code); }},
    {QStringLiteral("decode"), QStringLiteral("(--key TEXT | --key-file FILE)"),
     QStringLiteral("Undo code with the same key; the coded text is read exactly as it is"),
     [](Invocation& inv) { return runCoding(inv, CodingDirection::Decode); },
     CliCommand::Input::Exact},
    {QStringLiteral("id-transform"), QStringLiteral("ABBREVIATIONS_FILE MATCHING_FILE"),
     QStringLiteral("Replace each input line by the matching text of every equal abbreviation "
                    "(an empty line when none is equal)"),
     runIdTransform},
};

} // namespace
} // namespace ql::cli
