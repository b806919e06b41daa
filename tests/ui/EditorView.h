#pragma once
// The text view inside a window, for tests that type into it, focus it or click it as the user
// does: the main window's is named "Memo1"; a tool window has one of its own.
#include "ui/editor/TextView.h"

#include <QString>
#include <QWidget>

inline ql::TextView* editorView(const QWidget& window, const QString& name = QStringLiteral("Memo1"))
{
    return window.findChild<ql::TextView*>(name);
}

inline ql::TextView* onlyEditorView(const QWidget& toolWindow)
{
    return toolWindow.findChild<ql::TextView*>();
}
