#pragma once
// The single-byte "ANSI" code page and the byte-order-mark rules, in one place.
#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>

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
// The bytes of encodeText handed over piece by piece: a large text is written without a
// second copy of itself in memory. No piece splits a surrogate pair. Stops at the first put
// that returns false, and returns false then.
bool encodeTextInPieces(QStringView text, TextEncoding encoding, const CodePage& ansi,
                        const std::function<bool(const QByteArray&)>& put);
// Files the program writes for itself: ANSI when every character fits, else UTF-8 with mark.
TextEncoding ownFileEncoding(QStringView text, const CodePage& ansi);
QByteArray encodeOwnFile(QStringView text, const CodePage& ansi);

} // namespace ql
