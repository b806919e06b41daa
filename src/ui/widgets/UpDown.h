#pragma once
// Up-down arrows that hold their own position within a range. They are tied to no edit: the
// window decides what a click does (its UpDownClick handler).
#include <QWidget>

class QToolButton;

namespace ql {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, int position, QWidget* parent = nullptr);

    int position() const { return m_position; }
    // Kept within the range.
    void setPosition(int position);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // What a click on an arrow does: the position moves by 1 within the range, then clicked().
    void clickUp();
    void clickDown();

signals:
    void clicked();

private:
    int m_minimum;
    int m_maximum;
    int m_position;
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace ql
