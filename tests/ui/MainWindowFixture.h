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
#include <QTimer>
#include <functional>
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
    void run(ql::MenuHandler handler) { ASSERT_TRUE(form->runHandler(handler)); }

    // Runs a handler that shows a modal dialog; act gets the dialog once it is up.
    template <class Dialog>
    void runWithDialog(ql::MenuHandler handler, std::function<void(Dialog&)> act)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d) {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            seen = true;
            act(*d);
            // A dialog the action left open is closed here, as its Cancel or close box would.
            if (d->isVisible())
                d->reject();
        });
        run(handler);
        EXPECT_TRUE(seen) << "no dialog of the expected kind was shown";
    }

    template <class Window>
    QList<Window*> windows() const
    {
        QList<Window*> open;
        for (Window* w : form->findChildren<Window*>())
            if (w->isVisible())
                open << w;
        return open;
    }

    void key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor(), &press);
    }
};
