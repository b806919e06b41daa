#pragma once
// A main window for tests: scripted prompts, settings in a temporary folder, a pinned
// locale and a fixed screen size. Tests that need something else (arguments, another screen,
// the real dialogs) change the options before building the window.
#include "ui/commands/CommandTable.h"
#include "ui/window/AppForm.h"

#include <QLocale>
#include <QSize>
#include <memory>
#include <string>

// prompts may be null: the window then uses the real dialogs.
inline ql::AppFormOptions testWindowOptions(ql::Prompts* prompts, const QString& folder,
                                            const QString& locale = QStringLiteral("en_US"))
{
    ql::AppFormOptions o;
    o.prompts = prompts;
    o.settingsFolder = folder;
    o.locale = QLocale(locale);
    o.screenSize = QSize(1280, 1024);
    return o;
}

inline std::unique_ptr<ql::TAppForm> makeTestWindow(ql::Prompts& prompts, const QString& folder,
                                                    const QString& locale = QStringLiteral("en_US"))
{
    return std::make_unique<ql::TAppForm>(testWindowOptions(&prompts, folder, locale));
}

// The name of the menu item that runs handler, for a test's messages.
inline std::string itemOf(ql::MenuHandler handler)
{
    const ql::CommandRow* row = ql::rowOf(handler);
    return row ? row->name : "(no menu item)";
}
