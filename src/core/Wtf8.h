#pragma once
// Generalised UTF-8 ("WTF-8"): UTF-16 units written as UTF-8, where a surrogate without its
// partner is written as the three bytes UTF-8 would give its value. Any sequence of units,
// paired or not, comes back unit for unit; a text without lone surrogates gives plain UTF-8,
// one byte a unit for ASCII. For keeping the buffer's text compactly where exactness matters
// more than a standard form (the recovery copy).
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace ql {

// Encodes a text that arrives in pieces of any length: a high surrogate at the end of one
// piece is paired with a low one at the start of the next.
class Wtf8Encoder {
public:
    // Appends piece's bytes to out (a high surrogate at its end waits for the next piece).
    void encode(QStringView piece, QByteArray& out);
    // Writes a surrogate still waiting, alone; the encoder is then as new.
    void finish(QByteArray& out);

private:
    char16_t m_high = 0; // a high surrogate waiting for its partner, or 0
};

// The units of bytes as Wtf8Encoder writes them, when there are exactly units of them; none
// when bytes are anything else (a sequence UTF-8 does not allow, a cut one, a count that
// differs).
std::optional<QString> wtf8Decode(QByteArrayView bytes, qsizetype units);
// The same into out, which has room for units; false when bytes are anything else.
bool wtf8Decode(QByteArrayView bytes, char16_t* out, qsizetype units);
// The units that bytes Wtf8Encoder wrote stand for (for text whose length was not kept): one
// for every byte that starts a character, two for a four-byte one. Bytes of another kind
// give a count wtf8Decode then refuses.
qsizetype wtf8Units(QByteArrayView bytes);

} // namespace ql
