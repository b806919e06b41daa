/*
 * Helpers that give the small tool windows the look they share: a Tahoma font, a fixed size with
 * only a close box, a place at the centre of the primary screen, and a silver or normal background
 * for edits.
 */
#include "ui/DialogLook.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace ql {

QFont tahomaFont(int pointSize)
{
    QFont f(QStringLiteral("Tahoma"), pointSize);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void setUpFixedWindow(QWidget* window, const QString& caption, QSize clientSize)
{
    window->setWindowTitle(caption);
    window->setFont(tahomaFont(8));
    // The window-type bits are cleared before Dialog is set, so the other flags survive. With
    // CustomizeWindowHint set, only the title and close hints listed here are shown.
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog
                           | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

void setSilverBackground(QWidget* edit, bool silver)
{
    QPalette p = edit->palette();
    // Switching silver off takes the application palette's base colour for this widget, rather
    // than the colour the edit had before.
    p.setColor(QPalette::Base, silver ? QColor(0xC0, 0xC0, 0xC0) : QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(p);
}

} // namespace ql
