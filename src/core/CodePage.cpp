/*
 * Converts between bytes and text for documents. A single-byte code page decodes through its table
 * of 128 upper characters and encodes through a reverse map built once per table. A byte-order
 * mark selects a UTF-16 or UTF-8 decoder; unmarked bytes are tried as UTF-8 and otherwise fall
 * back to the code page. Readers that work block by block combine byteOrderMark, Utf8Check and
 * endOfWholeLines, cutting each block after its last whole line before calling decodeAs. Writers
 * use encodeText, or encodeTextInPieces, which writes the mark only with the first piece.
 */
#include "core/CodePage.h"
#include "core/CodePageTables.h"
#include "core/LineList.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

namespace ql {

namespace {

// Searches the table linearly by number. A number not found falls back to the entry for 1252, as
// byNumber promises.
const CodePageTable* tableFor(int number)
{
    for (int i = 0; i < kCodePageTableCount; ++i)
        if (kCodePageTables[i].number == number)
            return &kCodePageTables[i];
    return tableFor(1252);
}

// Reverse map of one code page, built once on first use; 0 means "not representable".
const std::array<quint8, 65536>& reverseMap(const CodePageTable* t)
{
    // There is one slot and one once_flag per table, indexed by the table's position in
    // kCodePageTables. call_once runs the build a single time even when several threads encode at
    // once.
    static std::unique_ptr<std::array<quint8, 65536>> maps[16];
    static std::once_flag once[16];
    const int idx = int(t - kCodePageTables);
    std::call_once(once[idx], [&] {
        auto m = std::make_unique<std::array<quint8, 65536>>();
        m->fill(0);
        // ASCII maps to itself, so a byte below 0x80 never needs the table.
        for (int b = 0; b < 128; ++b)
            (*m)[b] = quint8(b);
        // When two upper bytes decode to the same character, the lower byte wins, because a slot
        // that already holds a byte is skipped.
        for (int b = 0; b < 128; ++b)
            if ((*m)[t->upper[b]] == 0)
                (*m)[t->upper[b]] = quint8(0x80 + b);
        maps[idx] = std::move(m);
    });
    return *maps[idx];
}

} // namespace

// Chooses by language only, never by country. Any language not listed gets 1252.
CodePage CodePage::forLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Turkish:
        return byNumber(1254);
    case QLocale::Czech: case QLocale::Polish: case QLocale::Hungarian: case QLocale::Romanian:
    case QLocale::Croatian: case QLocale::Slovak: case QLocale::Slovenian:
        return byNumber(1250);
    case QLocale::Russian: case QLocale::Ukrainian: case QLocale::Belarusian:
    case QLocale::Bulgarian: case QLocale::Serbian: case QLocale::Macedonian:
        return byNumber(1251);
    case QLocale::Greek:
        return byNumber(1253);
    case QLocale::Hebrew:
        return byNumber(1255);
    case QLocale::Arabic: case QLocale::Persian: case QLocale::Urdu:
        return byNumber(1256);
    case QLocale::Estonian: case QLocale::Latvian: case QLocale::Lithuanian:
        return byNumber(1257);
    case QLocale::Vietnamese:
        return byNumber(1258);
    case QLocale::Thai:
        return byNumber(874);
    default:
        return byNumber(1252);
    }
}

CodePage CodePage::byNumber(int number) { return CodePage(tableFor(number)); }
int CodePage::number() const { return m_table->number; }
QString CodePage::name() const { return QString::fromLatin1(m_table->name); }

// Produces one output unit per byte, so the text has exactly bytes.size() units. Bytes below 0x80
// are ASCII; the rest index the upper half, so byte 0xC0 reads upper[0x40].
QString CodePage::decode(QByteArrayView bytes) const
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const auto* in = reinterpret_cast<const quint8*>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const quint8 b = in[i];
        o[i] = b < 0x80 ? char16_t(b) : m_table->upper[b - 0x80];
    }
    return out;
}

// The output is sized at one byte per unit and later cut to what was written. A unit below 0x80 is
// copied as is; any other unit goes through the reverse map, where 0 means the page lacks it.
QByteArray CodePage::encode(QStringView text, bool* lost) const
{
    const auto& map = reverseMap(m_table);
    QByteArray out(text.size(), Qt::Uninitialized);
    char* o = out.data();
    qsizetype w = 0;
    const char16_t* in = text.utf16();
    bool anyLost = false;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            o[w++] = char(c);
            continue;
        }
        const quint8 b = map[c];
        if (b != 0) {
            o[w++] = char(b);
            continue;
        }
        anyLost = true;
        o[w++] = '?';
        // A surrogate pair is one character of the text, so one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
            ++i;
    }
    // w falls below text.size() only when surrogate pairs were folded. For example, "a" followed
    // by one pair is 3 units and becomes 2 bytes.
    out.truncate(w);
    if (lost)
        *lost = anyLost;
    return out;
}

// Looks at each UTF-16 unit on its own and stops at the first one the reverse map lacks, so an
// unmapped surrogate makes the whole text fail.
bool CodePage::canEncode(QStringView text) const
{
    const auto& map = reverseMap(m_table);
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && map[c.unicode()] == 0)
            return false;
    return true;
}

// FF FE is tested first, so any bytes starting FF FE are UTF-16 LE. Input shorter than a mark
// yields no mark.
std::optional<ByteOrderMark> byteOrderMark(QByteArrayView bytes)
{
    const auto* b = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype n = bytes.size();
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return ByteOrderMark{ByteCoding::Utf16Le, 2};
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return ByteOrderMark{ByteCoding::Utf16Be, 2};
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return ByteOrderMark{ByteCoding::Utf8, 3};
    return std::nullopt;
}

// Ansi has no mark, so it maps to plain Ansi.
TextEncoding encodingOfMark(ByteCoding coding)
{
    switch (coding) {
    case ByteCoding::Utf16Le: return TextEncoding::Utf16LeBom;
    case ByteCoding::Utf16Be: return TextEncoding::Utf16BeBom;
    case ByteCoding::Utf8: return TextEncoding::Utf8Bom;
    case ByteCoding::Ansi: break;
    }
    return TextEncoding::Ansi;
}

QString decodeAs(QByteArrayView bytes, ByteCoding coding, const CodePage& ansi)
{
    // The mark is cut off before; the decoder must keep a U+FEFF at the start of the bytes as
    // text (by default it would drop it as a second mark).
    const auto keepFeff = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    switch (coding) {
    case ByteCoding::Utf16Le:
        return QStringDecoder(QStringConverter::Utf16LE, keepFeff)(bytes);
    case ByteCoding::Utf16Be:
        return QStringDecoder(QStringConverter::Utf16BE, keepFeff)(bytes);
    case ByteCoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8, keepFeff)(bytes);
    case ByteCoding::Ansi:
        break;
    }
    // Ansi falls through to here and is decoded by the code page.
    return ansi.decode(bytes);
}

// Works backward from the last whole unit. low picks the byte that holds a unit's value, so in
// UTF-16 a CR or LF counts only when its other byte is 0. Example in UTF-8 with atEnd false: the
// bytes a b CR LF c d give 4. The bytes a b CR drop the final CR, find no other break and give 0,
// so the CR waits for a possible LF.
qsizetype endOfWholeLines(QByteArrayView bytes, ByteCoding coding, bool atEnd)
{
    const auto* b = reinterpret_cast<const quint8*>(bytes.data());
    const bool wide = coding == ByteCoding::Utf16Le || coding == ByteCoding::Utf16Be;
    const qsizetype unit = wide ? 2 : 1;
    const qsizetype low = coding == ByteCoding::Utf16Le ? 0 : unit - 1; // the byte of a unit below 0x100
    // Rounds down to whole units: 7 bytes of UTF-16 give end 6, leaving the odd byte for the next
    // block.
    qsizetype end = bytes.size() / unit * unit;
    const auto breakAt = [&](qsizetype at) {
        const quint8 c = b[at + low];
        return (c == '\n' || c == '\r') && (!wide || b[at + (1 - low)] == 0);
    };
    // In UTF-8 and in the code pages, CR and LF bytes are never part of another character.
    if (!atEnd && end >= unit && breakAt(end - unit) && b[end - unit + low] == '\r')
        end -= unit;
    // Steps back one unit at a time and returns the position just past the first break found.
    for (qsizetype at = end - unit; at >= 0; at -= unit)
        if (breakAt(at))
            return at + unit;
    return 0;
}

// State carries over between calls, so a sequence split across two blocks is checked as one. Once
// m_valid is false, the loop condition stops every later call at once.
void Utf8Check::feed(QByteArrayView bytes)
{
    const auto* b = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n && m_valid; ++i) {
        const quint8 c = b[i];
        // Only the first continuation after a lead byte has a narrowed range. The range is reset
        // to 80..BF after each continuation byte.
        if (m_need > 0) {
            if (c < m_low || c > m_high) {
                m_valid = false;
                break;
            }
            --m_need;
            m_low = 0x80;
            m_high = 0xBF;
            continue;
        }
        if (c < 0x80) {
            // Runs of ASCII (most of a text) eight bytes at a time.
            while (i + 9 <= n) {
                quint64 word;
                std::memcpy(&word, b + i + 1, sizeof word);
                if (word & 0x8080808080808080ULL)
                    break;
                i += 8;
            }
            continue;
        }
        // Lead bytes C0, C1 and F5..FF, and any continuation byte with no lead, fall to the else
        // branch and make the input invalid. The first range after E0, ED, F0 and F4 is narrowed.
        m_multiByte = true;
        if (c >= 0xC2 && c <= 0xDF) {
            m_need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_need = 2;
            m_low = c == 0xE0 ? 0xA0 : 0x80;
            m_high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_need = 3;
            m_low = c == 0xF0 ? 0x90 : 0x80;
            m_high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            m_valid = false;
        }
    }
}

// A byte-order mark decides over any content, and the mark is cut off before decoding. All-ASCII
// bytes go straight to the code page and count as Ansi. Other bytes are UTF-8 only when the
// stateless decoder reports no error.
QString decodeText(QByteArrayView bytes, const CodePage& ansi, TextEncoding* found)
{
    // found may be null; in that case unused receives the writes.
    TextEncoding unused = TextEncoding::Ansi;
    TextEncoding& encoding = found ? *found : unused;
    if (const auto mark = byteOrderMark(bytes)) {
        encoding = encodingOfMark(mark->coding);
        return decodeAs(bytes.sliced(mark->length), mark->coding, ansi);
    }
    const auto* b = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype n = bytes.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = b[i] < 0x80;
    if (!ascii) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString s = utf8(bytes);
        if (!utf8.hasError()) {
            encoding = TextEncoding::Utf8;
            return s;
        }
    }
    encoding = TextEncoding::Ansi;
    return ansi.decode(bytes);
}

QString decodeDocument(QByteArrayView bytes, const CodePage& ansi, TextEncoding* found)
{
    return normalizeLineBreaks(decodeText(bytes, ansi, found));
}

// The moved-in bytes are released before normalizeLineBreaks runs, so they are not held alongside
// the texts it works on.
QString decodeDocument(QByteArray&& bytes, const CodePage& ansi, TextEncoding* found)
{
    QString text = decodeText(bytes, ansi, found);
    bytes = QByteArray();
    return normalizeLineBreaks(std::move(text));
}

// Each case sets lost when it is given. The code page reports unmapped characters, UTF-16 holds
// every unit and never loses one, and UTF-8 reports the encoder's error.
QByteArray encodeText(QStringView text, TextEncoding encoding, const CodePage& ansi, bool* lost)
{
    switch (encoding) {
    case TextEncoding::Ansi:
        return ansi.encode(text, lost);
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        const bool little = encoding == TextEncoding::Utf16LeBom;
        // Two mark bytes plus two bytes per unit: FF FE for little endian, FE FF for big endian.
        QByteArray out(2 + 2 * text.size(), Qt::Uninitialized);
        out[0] = char(little ? 0xFF : 0xFE);
        out[1] = char(little ? 0xFE : 0xFF);
        if (!text.isEmpty()) { // an empty view may have no data at all
            if (little)
                qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data() + 2);
            else
                qToBigEndian<char16_t>(text.utf16(), text.size(), out.data() + 2);
        }
        if (lost)
            *lost = false;
        return out;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: {
        // The mark is written by hand: the encoder writes none for an empty text.
        QStringEncoder enc(QStringConverter::Utf8);
        QByteArray out = enc(text);
        if (encoding == TextEncoding::Utf8Bom)
            out.prepend("\xEF\xBB\xBF", 3);
        if (lost)
            *lost = enc.hasError();
        return out;
    }
    }
    // Reached only for a value outside the enum. It gives no bytes and leaves lost untouched.
    return {};
}

// The do-while runs at least once, so an empty text still calls put once, with just the mark for a
// marked encoding. Example: 150000 units go out as 65536, 65536 and 18928. A piece that would end
// on a high surrogate before the end of the text is one unit shorter, and the pair starts the next
// piece.
bool encodeTextInPieces(QStringView text, TextEncoding encoding, const CodePage& ansi,
                        const std::function<bool(const QByteArray&)>& put)
{
    // Small enough to stay in the cache, large enough that each write is worth a call.
    constexpr qsizetype kPiece = qsizetype(1) << 16;
    qsizetype at = 0;
    do {
        qsizetype n = std::min(kPiece, text.size() - at);
        if (at + n < text.size() && text[at + n - 1].isHighSurrogate())
            --n;
        const QStringView piece = text.mid(at, n);
        QByteArray bytes;
        // Only the first piece carries the mark. Later Utf8Bom pieces use plain Utf8, and later
        // UTF-16 pieces have their two mark bytes removed.
        if (at == 0) {
            bytes = encodeText(piece, encoding, ansi); // the mark, if any, comes first
        } else if (encoding == TextEncoding::Utf8Bom) {
            bytes = encodeText(piece, TextEncoding::Utf8, ansi);
        } else {
            bytes = encodeText(piece, encoding, ansi);
            if (encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom)
                bytes.remove(0, 2);
        }
        // A false from put stops the loop at once; the pieces before it have already been handed
        // over.
        if (!put(bytes))
            return false;
        at += n;
    } while (at < text.size());
    return true;
}

// canEncode decides, so any character the code page lacks, a lone surrogate included, makes the
// file UTF-8 with a mark.
TextEncoding ownFileEncoding(QStringView text, const CodePage& ansi)
{
    return ansi.canEncode(text) ? TextEncoding::Ansi : TextEncoding::Utf8Bom;
}

QByteArray encodeOwnFile(QStringView text, const CodePage& ansi)
{
    return encodeText(text, ownFileEncoding(text, ansi), ansi);
}

} // namespace ql
