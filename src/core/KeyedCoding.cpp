/*
 * Shifts each UTF-16 unit of a text by the key unit at the same position, adding to code and
 * subtracting to decode; the document command on top refuses an empty key and leaves an empty
 * document alone.
 */
#include "core/KeyedCoding.h"
#include "core/Error.h"

#include <algorithm>

namespace ql {

namespace {

// sign is +1 to code, -1 to decode. Unsigned 16-bit arithmetic wraps modulo 65536 by itself.
QString shiftByKey(QStringView text, QStringView key, int sign, const Progress* progress)
{
    // Checked before any work, so the stretch loop below never steps by zero.
    if (key.isEmpty())
        throw Error(keyCannotBeEmptyMessage());
    const qsizetype n = text.size();
    const qsizetype k = key.size();
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const char16_t* t = text.utf16();
    const char16_t* kp = key.utf16();
    ProgressMeter meter(progress, n, ProgressMeter::kUnitStride);
    // The key repeats every k units: run over the text in key-sized stretches so that the
    // inner loop has no modulo in it.
    for (qsizetype start = 0; start < n; start += k) {
        meter.at(start);
        // The last stretch may be shorter: with 5 units and a 2-unit key the stretches start at 0,
        // 2 and 4 and hold 2, 2 and 1 units.
        const qsizetype len = std::min(k, n - start);
        if (sign > 0) {
            // The char16_t cast keeps the sum modulo 65536: unit 0xFFFF coded with key unit 2
            // becomes 1, and decoding 1 with 2 gives 0xFFFF back.
            for (qsizetype j = 0; j < len; ++j)
                o[start + j] = char16_t(t[start + j] + kp[j]);
        } else {
            for (qsizetype j = 0; j < len; ++j)
                o[start + j] = char16_t(t[start + j] - kp[j]);
        }
    }
    meter.finish();
    return out;
}

} // namespace

QString CodeText(QStringView text, QStringView key, const Progress* progress)
{
    return shiftByKey(text, key, +1, progress);
}
QString DecodeText(QStringView text, QStringView key, const Progress* progress)
{
    return shiftByKey(text, key, -1, progress);
}

QString keyCannotBeEmptyMessage() { return QStringLiteral("Key cannot be empty!"); }
QString writeSomethingFirstMessage() { return QStringLiteral("Write something first!"); }

CommandResult KeyedCoding(CodingDirection direction, QStringView document, QStringView key,
                          const Progress* progress)
{
    // The key is tested first, so an empty key with an empty document is a refusal; in both cases
    // the meter is finished at once.
    if (key.isEmpty() || document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return key.isEmpty() ? CommandResult::refusal(keyCannotBeEmptyMessage())
                             : CommandResult::unchanged(writeSomethingFirstMessage());
    }
    return CommandResult::replaced(direction == CodingDirection::Code ? CodeText(document, key, progress)
                                                                      : DecodeText(document, key, progress));
}

QString codingCaption(CodingDirection direction)
{
    return direction == CodingDirection::Code ? QStringLiteral("Code") : QStringLiteral("Decode");
}

} // namespace ql
