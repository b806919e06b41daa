#pragma once
// Coding a text with a user key: every UTF-16 unit of the text gets the key unit at the same
// position added (or subtracted), modulo 65536, with the key laid end to end along the text.
// This is a character shift, not encryption.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QString>
#include <QStringView>

namespace ql {

enum class CodingDirection { Code, Decode };

// Both throw ql::Error(keyCannotBeEmptyMessage()) for an empty key. The result has the
// length of text; a character outside the BMP is two units, each shifted on its own.
QString CodeText(QStringView text, QStringView key, const Progress* progress = nullptr);
QString DecodeText(QStringView text, QStringView key, const Progress* progress = nullptr);

QString keyCannotBeEmptyMessage();      // "Key cannot be empty!"
QString writeSomethingFirstMessage();   // "Write something first!"

// The whole command on a document: a refusal when the key is empty (nothing else happens),
// the document left alone with a message when it is empty, else the coded or decoded text.
// The new text must be written back exactly as it is: it can hold lone CRs, LFs, NULs and
// lone surrogates.
CommandResult KeyedCoding(CodingDirection direction, QStringView document, QStringView key,
                          const Progress* progress = nullptr);

// The caption of the key dialog in each direction: "Code" or "Decode".
QString codingCaption(CodingDirection direction);

} // namespace ql
