#pragma once
// Stored 32-bit colour values as the colours the widgets show: system colour numbers are the
// matching palette roles.
#include <QColor>
#include <QPalette>

namespace ql {

// clNone, clDefault and unknown system numbers give the palette's colour for role.
QColor toQColor(quint32 value, const QPalette& palette, QPalette::ColorRole role);
// The plain 00BBGGRR value of a colour.
quint32 plainColourValue(const QColor& c);

} // namespace ql
