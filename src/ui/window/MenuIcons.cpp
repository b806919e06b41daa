#include "ui/window/MenuIcons.h"

#include <QPainter>
#include <QPixmap>

namespace ql {

namespace {

struct IconSpec {
    const char* theme; // freedesktop icon name
    const char* mark;  // drawn when the theme has no such icon
    QRgb colour;
};

const IconSpec specs[kMenuIconCount] = {
    {"edit-cut", "X", 0xc0392b},                        // 0 cut
    {"edit-copy", "C", 0x2980b9},                       // 1 copy
    {"edit-paste", "P", 0x8e6e3b},                      // 2 paste
    {"edit-undo", "\u21b6", 0x7f8c8d},                  // 3 undo
    {"edit-delete", "\u2715", 0xc0392b},                // 4 delete
    {"document-new", "N", 0x27ae60},                    // 5 new
    {"document-open", "O", 0xd4a017},                   // 6 open
    {"document-save", "S", 0x2c3e50},                   // 7 save
    {"edit-find", "F", 0x16a085},                       // 8 find
    {"edit-find-replace", "R", 0x16a085},               // 9 replace
    {"document-print", "Pr", 0x34495e},                 // 10 print
    {"x-office-spreadsheet", "\u03a3", 0x8e44ad},       // 11 analyze text
    {"image-x-generic", "Im", 0xe67e22},                // 12 picture as text
    {"dialog-password", "K", 0x7d3c98},                 // 13 code & decode
    {"system-lock-screen", "C", 0x7d3c98},              // 14 code
    {"changes-allow", "D", 0x7d3c98},                   // 15 decode
    {"preferences-desktop-wallpaper", "Bg", 0x1abc9c},  // 16 background colour
    {"format-justify-fill", "\u2261", 0x2980b9},        // 17 combine lines
    {"format-indent-less", "\u2702", 0xd35400},         // 18 clip lines
    {"mail-message-new", "@", 0x2471a3},                // 19 e-mail list
    {"view-fullscreen", "\u2922", 0x34495e},            // 20 full screen
    {"format-justify-left", "\u21e4", 0x27ae60},        // 21 beginning of lines
    {"format-list-ordered", "12", 0x27ae60},            // 22 numbers
    {"format-justify-right", "\u21e5", 0x27ae60},       // 23 end of lines
    {"input-keyboard", "\u2328", 0x566573},             // 24 key-press simulator
    {"media-playlist-shuffle", "?", 0xb03a2e},          // 25 randomize lines
    {"object-flip-horizontal", "\u21c6", 0x1f618d},     // 26 reverse line contents
    {"object-flip-vertical", "\u21c5", 0x1f618d},       // 27 reverse line sequence
    {"view-sort-ascending", "AZ", 0x1f618d},            // 28 sort lines
    {"format-text-lowercase", "a", 0x117864},           // 29 lowercase
    {"format-text-uppercase", "A", 0x117864},           // 30 uppercase
    {"accessories-dictionary", "W", 0x6e2c00},          // 31 word list
    {"x-office-calendar", "31", 0xa93226},              // 32 date
    {"edit-clear", "\u2212", 0xc0392b},                 // 33 delete lines
    {"edit-select-all", "Ex", 0x1e8449},                // 34 extract text
    {"preferences-desktop-font", "Aa", 0x2c3e50},       // 35 font
    {"insert-text", "T", 0x27ae60},                     // 36 insert text
};

QIcon drawn(const IconSpec& s)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(s.colour));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(QString::fromUtf8(s.mark).size() > 1 ? 14 : 20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromUtf8(s.mark));
    p.end();
    return QIcon(pm);
}

} // namespace

QIcon menuIcon(int index)
{
    if (index < 0 || index >= kMenuIconCount)
        return QIcon();
    const IconSpec& s = specs[index];
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(s.theme));
    return themed.isNull() ? drawn(s) : themed;
}

} // namespace ql
