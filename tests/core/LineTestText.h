#pragma once
// Builds a document from lines, each followed by CR LF, as every join gives it.
#include <QString>
#include <initializer_list>

inline QString crlfLines(std::initializer_list<const char16_t*> items)
{
    QString s;
    for (const char16_t* l : items)
        s += QString::fromUtf16(l) + QStringLiteral("\r\n");
    return s;
}
