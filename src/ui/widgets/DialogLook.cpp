/*
 * Gives the small tool windows a shared look. setUpFixedWindow sets the font, turns the window
 * into a fixed-size dialog and centres it on the primary screen. setSilverBackground switches an
 * edit's base and disabled-text colours between silver and the style's own. selectTextOnEntry
 * installs one event filter on a window and its line edits. The filter uses the window's Show
 * events and the edits' focus reasons to decide when to select all the text.
 */
#include "ui/widgets/DialogLook.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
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
    // Only the window-type bits are cleared, so the window's other flags are kept;
    // CustomizeWindowHint limits the frame to the buttons named here.
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog
                           | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
    // Without a primary screen, the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, an available area of 1920×1040 at the origin and a client size of 400×300
        // give (960,520)−(200,150) = (760,370).
        window->move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

void setSilverBackground(QWidget* edit, bool silver)
{
    // The application palette for this widget's class supplies the colours restored when silver is
    // turned off.
    const QPalette system = QApplication::palette(edit);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, silver ? QColor(0xC0, 0xC0, 0xC0) : system.color(QPalette::Base));
    // The style's disabled text is nearly the silver itself.
    p.setColor(QPalette::Disabled, QPalette::Text,
               silver ? QColor(0x40, 0x40, 0x40) : system.color(QPalette::Disabled, QPalette::Text));
    edit->setPalette(p);
}

namespace {

class SelectOnEntry : public QObject {
public:
    explicit SelectOnEntry(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            // Each show starts a new entry, so the first focus after opening still selects the
            // text.
            if (event->type() == QEvent::Show)
                m_entered = false;
            return false;
        }
        if (event->type() != QEvent::FocusIn)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // After the first entry, ActiveWindowFocusReason means the user came back from another
        // window, so the caret is left alone.
        const bool returning = reason == Qt::ActiveWindowFocusReason && m_entered;
        m_entered = true;
        if (edit && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && !returning)
            edit->selectAll();
        // The filter never consumes events, so the edit still gets its focus event.
        return false;
    }

private:
    QWidget* m_window;
    bool m_entered = false;
};

} // namespace

void selectTextOnEntry(QWidget* window)
{
    auto* filter = new SelectOnEntry(window);
    window->installEventFilter(filter);
    // Only line edits that already exist when this is called get the filter.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        edit->installEventFilter(filter);
}

} // namespace ql
