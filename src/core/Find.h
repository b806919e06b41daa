#pragma once
// Find Next and Replace over the document: always forward from the end of the selection,
// exact and case-sensitive, never wrapping to the start.
#include "core/CommandResult.h"
#include "core/Progress.h"
#include "core/TextBuffer.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace ql {

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextRange& o) const { return start == o.start && length == o.length; }
};

QString searchNotFoundMessage(); // "Search String Not Found!"

// The first occurrence of what at or after selStart + selLength; none for an empty what.
std::optional<TextRange> findNext(QStringView text, qsizetype selStart, qsizetype selLength,
                                  QStringView what);

// The same in a snapshot, chunk by chunk: nothing is copied but the few units around a seam
// between chunks, so a search in a large edited document does not first join it whole.
std::optional<TextRange> findNext(const TextSnapshot& text, qsizetype selStart, qsizetype selLength,
                                  QStringView what);

// Replace: the next occurrence (as findNext) is to be replaced by replacement; afterwards the
// caret stands right after the inserted text with nothing selected.
struct ReplaceStep {
    TextRange found;
    qsizetype caretAfter = 0;
};
std::optional<ReplaceStep> replaceNext(QStringView text, qsizetype selStart, qsizetype selLength,
                                       QStringView what, QStringView replacement);
std::optional<ReplaceStep> replaceNext(const TextSnapshot& text, qsizetype selStart, qsizetype selLength,
                                       QStringView what, QStringView replacement);

// Replace All of quillory-text: every occurrence of what, left to right, none overlapping, and
// a replacement never searched again. As it is by default, it is the text that pressing
// Replace from the start of the document until "Search String Not Found!" leaves. ignoreCase
// makes A-Z and a-z match their other case (the program's own case rule, nothing beyond
// ASCII); wholeWord takes only occurrences with no word character (as the analysis counts
// words) right before or after them. Nothing found is a refusal with the search's message.
struct ReplaceAllOptions {
    bool ignoreCase = false;
    bool wholeWord = false;
};
CommandResult replaceAllOccurrences(QStringView text, QStringView what, QStringView replacement,
                                    ReplaceAllOptions options, const Progress* progress = nullptr);

} // namespace ql
