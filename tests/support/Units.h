#pragma once
// A text given unit by unit, for tests about exact UTF-16 content (NUL, lone surrogates...).
#include <QString>
#include <initializer_list>

inline QString units(std::initializer_list<char16_t> u)
{
    QString s;
    s.reserve(qsizetype(u.size()));
    for (char16_t c : u)
        s.append(QChar(c));
    return s;
}
