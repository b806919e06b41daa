#pragma once
// A text view on screen with a test font, and the texts and waits its tests share.
#include "ui/editor/TextView.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

inline QFont testFont()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(12);
    return f;
}

struct View {
    ql::TextView view;
    explicit View(const QString& text = {}, bool wrap = false)
    {
        view.setFont(testFont());
        view.resize(420, 300);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setWordWrap(wrap);
        view.loadText(text);
        view.show();
    }
};

inline QString longWords(int words)
{
    QString s;
    for (int i = 0; i < words; ++i)
        s += QStringLiteral("word%1 ").arg(i % 97);
    return s;
}

inline void waitSettled(ql::TextView& v)
{
    if (v.rowsCounted())
        return;
    QSignalSpy spy(&v, &ql::TextView::rowsSettled);
    ASSERT_TRUE(spy.wait(60000));
}
