#include "core/EncodingRepair.h"

namespace ql {

namespace {
// The two UTF-8 bytes of a Turkish letter seen as Windows-1252 or ISO-8859-1 characters,
// or with the second byte lost as "?", and the letter they stand for; then every other "?"
// is taken for a lost "ğ".
struct Repair {
    char16_t lead;
    char16_t second;
    char16_t letter;
};
constexpr Repair kRepairs[] = {
    {0x00C4, 0x003F, 0x011F}, {0x00C4, 0x00B1, 0x0131}, {0x00C3, 0x00B6, 0x00F6},
    {0x00C3, 0x00A7, 0x00E7}, {0x00C4, 0x0178, 0x011F}, {0x00C5, 0x0178, 0x015F},
    {0x00C3, 0x00BC, 0x00FC}, {0x00C3, 0x2013, 0x00D6}, {0x00C5, 0x009E, 0x015E},
    {0x00C4, 0x00B0, 0x0130}, {0x00C3, 0x2021, 0x00C7}, {0x00C3, 0x0153, 0x00DC},
    {0x00C4, 0x009E, 0x011E},
};
constexpr char16_t kLostLetter = 0x011F;

// No letter is a lead or a second character, and no lead is a second character: a
// replacement never makes or breaks another pair, so one scan from the left gives what the
// fourteen replace-alls in their order give ("Ä?" before the lone "?").
char16_t pairedLetter(char16_t lead, char16_t second)
{
    for (const Repair& r : kRepairs)
        if (r.lead == lead && r.second == second)
            return r.letter;
    return 0;
}
} // namespace

QString RepairErroneousUtf8(QStringView s, const Progress* progress)
{
    ProgressMeter meter(progress, s.size(), ProgressMeter::kUnitStride);
    const char16_t* in = s.utf16();
    const qsizetype n = s.size();
    QString out(n, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* o = begin;
    for (qsizetype i = 0; i < n; ++i) {
        meter.at(i);
        const char16_t c = in[i];
        if (c == u'?') {
            *o++ = kLostLetter;
        } else if (c >= 0x00C3 && c <= 0x00C5 && i + 1 < n) {
            const char16_t letter = pairedLetter(c, in[i + 1]);
            *o++ = letter ? letter : c;
            i += letter ? 1 : 0;
        } else {
            *o++ = c;
        }
    }
    out.truncate(o - begin);
    meter.finish();
    return out;
}

// Both commands leave an empty document alone and otherwise replace it by the rewritten text.
template <class Rewrite>
CommandResult rewriteDocument(QStringView document, const Progress* progress, Rewrite&& rewrite)
{
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    return CommandResult::replaced(rewrite(document, progress));
}

CommandResult ConvertErroneousUtf8ToAnsi(QStringView document, const Progress* progress)
{
    return rewriteDocument(document, progress, RepairErroneousUtf8);
}

namespace {
// For every character up to U+00FF: what it becomes when it is one character ("+" for the
// space, itself when kept), or 0 when it is escaped.
struct HttpTable {
    char16_t single[256] = {};
    constexpr HttpTable()
    {
        for (char16_t c = 'A'; c <= 'Z'; ++c)
            single[c] = c;
        for (char16_t c = 'a'; c <= 'z'; ++c)
            single[c] = c;
        for (char16_t c : {u'*', u'-', u'.', u'@', u'_'})
            single[c] = c;
        single[u' '] = u'+';
    }
};
constexpr HttpTable kHttp;

constexpr char16_t kHex[] = u"0123456789ABCDEF";

inline char16_t* putEscaped(char16_t* o, unsigned byte)
{
    *o++ = u'%';
    *o++ = kHex[byte >> 4];
    *o++ = kHex[byte & 0xF];
    return o;
}
} // namespace

QString HTTPEncode(QStringView s, const Progress* progress)
{
    ProgressMeter meter(progress, s.size(), ProgressMeter::kUnitStride);
    const char16_t* in = s.utf16();
    const qsizetype n = s.size();
    // Room for the longest form of every character; the pages of the buffer that are never
    // written are never touched, so the room costs address space, not memory.
    bool wide = false;
    for (qsizetype i = 0; i < n; ++i)
        wide |= in[i] >= 0x100;
    const qsizetype bound = n * (wide ? 9 : 3);
    QString out(bound, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* o = begin;
    for (qsizetype i = 0; i < n; ++i) {
        meter.at(i);
        const char16_t c = in[i];
        if (c < 0x100) {
            if (const char16_t kept = kHttp.single[c])
                *o++ = kept;
            else
                o = putEscaped(o, c);
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
            cp = QChar::surrogateToUcs4(c, in[++i]);
        else if (QChar::isSurrogate(c))
            cp = 0xFFFD;
        if (cp < 0x800) {
            o = putEscaped(o, 0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            o = putEscaped(o, 0xE0 | (cp >> 12));
            o = putEscaped(o, 0x80 | ((cp >> 6) & 0x3F));
        } else {
            o = putEscaped(o, 0xF0 | (cp >> 18));
            o = putEscaped(o, 0x80 | ((cp >> 12) & 0x3F));
            o = putEscaped(o, 0x80 | ((cp >> 6) & 0x3F));
        }
        o = putEscaped(o, 0x80 | (cp & 0x3F));
    }
    out.truncate(o - begin);
    meter.finish();
    return out;
}

CommandResult HTTPEncodeDocument(QStringView document, const Progress* progress)
{
    return rewriteDocument(document, progress, HTTPEncode);
}

CommandResult HTTPEncodeDocument(QStringView document) { return HTTPEncodeDocument(document, nullptr); }

} // namespace ql
