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

// The silver background of a greyed edit, and the normal window colour. On silver, the text of
// a disabled edit is a grey dark enough to read.
void setSilverBackground(QWidget* edit, bool silver);

// The one-line edits of window select their whole text when the focus enters them by keyboard,
// from the program, or as the window opens; a click places the caret as usual, and coming
// back to the window from another one keeps the caret where it was.
void selectTextOnEntry(QWidget* window);

} // namespace ql
