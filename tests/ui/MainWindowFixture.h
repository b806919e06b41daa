#pragma once
// A main window with scripted prompts in a temporary folder, and the ways a test drives it:
// menu items and key presses in the editor.
#include "TestWindow.h"
#include "support/ScriptedPrompts.h"
#include "ui/editor/TextView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct MainWindowFixture {
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    std::unique_ptr<ql::TAppForm> form = makeTestWindow(prompts, dir.path());

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    ql::TextView* editor() { return form->findChild<ql::TextView*>(QStringLiteral("Memo1")); }
    void trigger(const char* item)
    {
        QAction* a = form->menuAction(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    void key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor(), &press);
    }
};
