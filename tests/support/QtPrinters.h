/*
 * Lets gtest show a failing QString or QStringList as quoted text, with each code unit outside
 * printable ASCII escaped.
 */
#pragma once
// Readable failure output for Qt strings in GoogleTest assertions.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"';
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f)
            *os << char(u);
        else if (u == '\r')
            *os << "\\r";
        else if (u == '\n')
            *os << "\\n";
        else
            *os << "\\u" << std::hex << int(u) << std::dec;
    }
    *os << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(l[i], os);
    }
    *os << '}';
}
