#pragma once
// A main window for tests: scripted prompts, settings in a temporary folder, a pinned
// locale and a fixed screen size.
#include "ui/AppForm.h"

#include <QLocale>
#include <QSize>
#include <memory>

inline std::unique_ptr<ql::TAppForm> makeTestWindow(ql::Prompts& prompts, const QString& folder,
                                                    const QString& locale = QStringLiteral("en_US"))
{
    ql::AppFormOptions o;
    o.prompts = &prompts;
    o.settingsFolder = folder;
    o.locale = QLocale(locale);
    o.screenSize = QSize(1280, 1024);
    return std::make_unique<ql::TAppForm>(o);
}
