/*
 * Two auto-repeating arrow buttons, stacked vertically, step a position held within a range. Each
 * click moves the position by one and then emits clicked, even when the position is already at the
 * limit.
 */
#include "ui/widgets/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ql {

UpDown::UpDown(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_position(std::clamp(position, minimum, maximum))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // The arrows never take the keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &UpDown::clickUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::clickDown);
}

void UpDown::setPosition(int position) { m_position = std::clamp(position, m_minimum, m_maximum); }

void UpDown::clickUp()
{
    setPosition(m_position < m_maximum ? m_position + 1 : m_position);
    // At the maximum the position stays put, yet clicked is still emitted.
    emit clicked();
}

void UpDown::clickDown()
{
    setPosition(m_position > m_minimum ? m_position - 1 : m_position);
    emit clicked();
}

} // namespace ql
