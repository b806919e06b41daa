#pragma once
// What the window benchmarks share: the editor window on a document, offscreen, and the
// stall meter (GapMeter.h).
#include "platform/DocumentFile.h"
#include "support/ScriptedPrompts.h"
#include "ui/TestWindow.h"
#include "ui/commands/TextMenu.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/AppForm.h"
#include "GapMeter.h"

#include <QFile>
#include <QTemporaryDir>

// A window with scripted prompts and its settings in a temporary folder, word wrap off and
// the English alphabet, shown; original is the document's text as File > Open reads it.
struct BenchWindow {
    explicit BenchWindow(const char* document)
    {
        form.setWordWrap(false);
        form.runHandler(ql::handler::English1Click);
        form.show();
        original = ql::readDocumentFile(QString::fromLocal8Bit(document), form.ansiCodePage());
    }
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    ql::TAppForm form{testWindowOptions(&prompts, dir.path())};
    ql::EditorAdapter& memo = form.Memo1();
    QString original;
};
