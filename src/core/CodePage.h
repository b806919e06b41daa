#pragma once
// The single-byte "ANSI" code page and the byte-order-mark rules, in one place.
#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace ql {

struct CodePageTable;

class CodePage {
public:
    // The Windows code page that Windows would use for the locale's language.
    static CodePage forLocale(const QLocale& locale);
    // windows-1252 when the number is not one of ours.
    static CodePage byNumber(int number);

    int number() const;
    QString name() const;

    QString decode(QByteArrayView bytes) const;
    // A character the code page cannot hold is written as "?"; lost tells whether any was.
    QByteArray encode(QStringView text, bool* lost = nullptr) const;
    bool canEncode(QStringView text) const;

private:
    explicit CodePage(const CodePageTable* t) : m_table(t) {}
    const CodePageTable* m_table;
};

// Utf16LeBom holds every UTF-16 unit, lone surrogates included: the form for texts that
// are no longer text (a coded document). Utf16BeBom is there to write back what was read so.
enum class TextEncoding { Ansi, Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

// Bytes of a text file as text: by byte-order mark (FF FE, FE FF, EF BB BF); without one,
// bytes that are valid UTF-8 and hold a multi-byte sequence are UTF-8, anything else ANSI.
// found, when given, gets the encoding the bytes were read in (writing the text back in it
// gives the same bytes).
QString decodeText(QByteArrayView bytes, const CodePage& ansi, TextEncoding* found = nullptr);
// As decodeText, with every line break made CR LF: how documents are read.
QString decodeDocument(QByteArrayView bytes, const CodePage& ansi, TextEncoding* found = nullptr);
// The same, the bytes freed once decoded: a large file is not held as bytes and twice as text.
QString decodeDocument(QByteArray&& bytes, const CodePage& ansi, TextEncoding* found = nullptr);

QByteArray encodeText(QStringView text, TextEncoding encoding, const CodePage& ansi,
                      bool* lost = nullptr);

// decodeText in pieces, for an input read block by block: the mark is looked for at the
// start only, the choice between UTF-8 and ANSI needs every byte (Utf8Check), and a piece
// ends after a line break, where no character and no CR LF is split.
enum class ByteCoding { Ansi, Utf8, Utf16Le, Utf16Be };
struct ByteOrderMark {
    ByteCoding coding;
    int length;
};
// The mark that starts bytes, if any (bytes: at least the first three of the input, or all).
std::optional<ByteOrderMark> byteOrderMark(QByteArrayView bytes);
// The encoding a text read after that mark is written back in.
TextEncoding encodingOfMark(ByteCoding coding);
// Bytes after the mark (or of an input without one) in coding; a U+FEFF in them is text.
QString decodeAs(QByteArrayView bytes, ByteCoding coding, const CodePage& ansi);
// Bytes just past the last CR or LF of bytes in coding, 0 when there is none. A CR that ends
// bytes is not counted (an LF may follow in the next block) unless atEnd.
qsizetype endOfWholeLines(QByteArrayView bytes, ByteCoding coding, bool atEnd);
// Whether an input without a mark is UTF-8, fed in blocks of any size: valid UTF-8 with at
// least one multi-byte sequence (the rule of decodeText).
class Utf8Check {
public:
    void feed(QByteArrayView bytes);
    bool isUtf8() const { return m_valid && m_need == 0 && m_multiByte; }
    bool invalid() const { return !m_valid; }

private:
    bool m_valid = true;
    bool m_multiByte = false;
    int m_need = 0;          // continuation bytes still to come
    quint8 m_low = 0x80;     // the range of the next continuation byte (overlong forms,
    quint8 m_high = 0xBF;    // surrogates and code points past U+10FFFF are invalid)
};
// The bytes of encodeText handed over piece by piece: a large text is written without a
// second copy of itself in memory. No piece splits a surrogate pair. Stops at the first put
// that returns false, and returns false then.
bool encodeTextInPieces(QStringView text, TextEncoding encoding, const CodePage& ansi,
                        const std::function<bool(const QByteArray&)>& put);
// Files the program writes for itself: ANSI when every character fits, else UTF-8 with mark.
TextEncoding ownFileEncoding(QStringView text, const CodePage& ansi);
QByteArray encodeOwnFile(QStringView text, const CodePage& ansi);

} // namespace ql
