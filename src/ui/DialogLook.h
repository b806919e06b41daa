#pragma once
// The look the small tool windows share: their font, a fixed client size with only a close
// box, and a place in the middle of the screen.
#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

namespace ql {

// "Tahoma" at the given point size; the system's sans-serif where Tahoma is missing.
QFont tahomaFont(int pointSize);

// Caption, font Tahoma 8 pt, fixed client size, close box only, centred on the screen.
void setUpFixedWindow(QWidget* window, const QString& caption, QSize clientSize);

// The silver background of a greyed edit, and the normal window colour.
void setSilverBackground(QWidget* edit, bool silver);

} // namespace ql
