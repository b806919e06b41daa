/*
 * Converts between UTF-16 units and WTF-8 bytes in both directions. Wtf8Encoder::encode turns each
 * piece into bytes, copying four ASCII units at a time, and keeps a high surrogate from the end of
 * a piece in m_high until the next encode or finish, so finish must follow the last piece.
 * wtf8Decode first checks that the byte count can fit the unit count, copies eight ASCII bytes at
 * a time, and otherwise decodes one sequence at a time. It refuses overlong, cut or out-of-range
 * sequences and any count that differs. wtf8Units counts the units from the leading bytes alone.
 */
#include "core/Wtf8.h"

#include <cstring>

namespace ql {

namespace {

bool isHigh(char16_t c) { return (c & 0xFC00) == 0xD800; }
bool isLow(char16_t c) { return (c & 0xFC00) == 0xDC00; }
bool isFollower(uchar b) { return (b & 0xC0) == 0x80; }

// The three-byte form of any unit from 0x800 up, a lone surrogate included: U+20AC gives E2 82 AC.
char* putThree(char* o, char16_t c)
{
    o[0] = char(0xE0 | (c >> 12));
    o[1] = char(0x80 | ((c >> 6) & 0x3F));
    o[2] = char(0x80 | (c & 0x3F));
    return o + 3;
}

char* putPair(char* o, char16_t high, char16_t low)
{
    // The pair gives its code point: D83D DE00 gives 0x1F600, written as four bytes.
    const char32_t v = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    o[0] = char(0xF0 | (v >> 18));
    o[1] = char(0x80 | ((v >> 12) & 0x3F));
    o[2] = char(0x80 | ((v >> 6) & 0x3F));
    o[3] = char(0x80 | (v & 0x3F));
    return o + 4;
}

} // namespace

void Wtf8Encoder::encode(QStringView piece, QByteArray& out)
{
    const char16_t* p = piece.utf16();
    const char16_t* const end = p + piece.size();
    const qsizetype start = out.size();
    // At most three bytes a unit, plus three for a surrogate left from the last piece; the unused
    // tail is cut off at the end.
    out.resize(start + 3 * piece.size() + 3);
    char* o = out.data() + start;
    // A waiting high surrogate joins a low one that opens this piece; otherwise it is written
    // alone.
    if (m_high != 0 && p < end) {
        o = isLow(*p) ? putPair(o, m_high, *p++) : putThree(o, m_high);
        m_high = 0;
    }
    while (p < end) {
        // Most of a text is ASCII: four units at a time.
        for (quint64 w; end - p >= 4; p += 4, o += 4) {
            std::memcpy(&w, p, 8);
            // A set bit at 0x80 or above in any of the four units ends the fast path, and the
            // unit-by-unit branches take over.
            if (w & 0xFF80FF80FF80FF80ull)
                break;
            o[0] = char(p[0]);
            o[1] = char(p[1]);
            o[2] = char(p[2]);
            o[3] = char(p[3]);
        }
        if (p == end)
            break;
        const char16_t c = *p++;
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (isHigh(c) && p == end) {
            m_high = c; // its partner may open the next piece
        } else if (isHigh(c) && isLow(*p)) {
            o = putPair(o, c, *p++);
        } else {
            o = putThree(o, c); // a lone surrogate too
        }
    }
    out.resize(o - out.data());
}

// Without this call after the last piece, a trailing high surrogate would never reach out.
void Wtf8Encoder::finish(QByteArray& out)
{
    if (m_high == 0)
        return;
    char three[3];
    putThree(three, m_high);
    out.append(three, 3);
    m_high = 0;
}

std::optional<QString> wtf8Decode(QByteArrayView bytes, qsizetype units)
{
    if (units < 0 || units > bytes.size())
        return std::nullopt;
    // The overload fills every unit or fails, so no uninitialised unit is returned.
    QString out(units, Qt::Uninitialized);
    if (!wtf8Decode(bytes, reinterpret_cast<char16_t*>(out.data()), units))
        return std::nullopt;
    return out;
}

bool wtf8Decode(QByteArrayView bytes, char16_t* o, qsizetype units)
{
    // Each unit takes one to three bytes.
    if (units < 0 || units > bytes.size() || bytes.size() > 3 * units)
        return false;
    char16_t* const oEnd = o + units;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        // The output also needs room for eight units, or the copy would run past oEnd.
        for (quint64 w; end - p >= 8 && oEnd - o >= 8; p += 8, o += 8) {
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            for (int i = 0; i < 8; ++i)
                o[i] = p[i];
        }
        if (p == end)
            break;
        // Bytes are left but no unit is, so bytes hold more units than asked for.
        if (o == oEnd)
            return false;
        const uchar b = *p;
        const qsizetype left = end - p;
        if (b < 0x80) {
            *o++ = b;
            p += 1;
        } else if (b >= 0xC2 && b <= 0xDF && left >= 2 && isFollower(p[1])) {
            *o++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF && left >= 3 && isFollower(p[1]) && isFollower(p[2])) {
            // ED A0 80 gives 0xD800, a lone high surrogate, which is kept as Wtf8Encoder wrote it.
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (c < 0x800)
                return false; // overlong
            *o++ = c; // a surrogate written alone comes back alone
            p += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && left >= 4 && isFollower(p[1]) && isFollower(p[2])
                   && isFollower(p[3]) && oEnd - o >= 2) {
            // Four bytes become two units, so the branch also needs room for two.
            const char32_t v = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12)
                | (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            if (v < 0x10000 || v > 0x10FFFF)
                return false;
            *o++ = char16_t(0xD800 + ((v - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 + ((v - 0x10000) & 0x3FF));
            p += 4;
        } else {
            // A stray follower byte, C0, C1, F5 and above, and a cut sequence all end here.
            return false;
        }
    }
    // Fewer units than asked for is a failure too.
    return o == oEnd;
}

qsizetype wtf8Units(QByteArrayView bytes)
{
    qsizetype units = 0;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        // F0 9F 98 80 counts two units and ED A0 80 counts one, because follower bytes add
        // nothing.
        units += (isFollower(b) ? 0 : 1) + (b >= 0xF0 ? 1 : 0);
    }
    return units;
}

} // namespace ql
