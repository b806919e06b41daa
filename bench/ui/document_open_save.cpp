// Opening and saving a large document through the File menu's code path, against a bare
// QPlainTextEdit taking the same decoded text. One mode per process so that each peak
// memory can be measured on its own (bench/document_open_save.sh). The saves come after one
// typed character, as a user's would.
// "first" times File > Open to the first paint of text (a large file shows its first block
// while the rest is read) and to the document being whole in the editor.
// Usage: QT_QPA_PLATFORM=offscreen document_open_save bare|open|first DOCUMENT
//        QT_QPA_PLATFORM=offscreen document_open_save save-utf8|save-ansi DOCUMENT OUT
#include "platform/DocumentFile.h"
#include "platform/HugePages.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/commands/FileMenu.h"
#include "ui/commands/OptionsMenu.h"
#include "ui/EditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

// Notes the time the first paint of text ends, in the editor or in the view of an open going on.
class FirstTextPaint : public QObject {
public:
    explicit FirstTextPaint(QElapsedTimer& clock) : m_clock(clock) {}
    qint64 ms = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (ms >= 0 || m_inside || event->type() != QEvent::Paint)
            return false;
        auto* view = qobject_cast<ql::TextView*>(watched->parent());
        if (!view || view->buffer().size() == 0)
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event); // the paint itself, then the time
        m_inside = false;
        ms = m_clock.elapsed();
        return true;
    }

private:
    QElapsedTimer& m_clock;
    bool m_inside = false;
};

void firstPaint(QWidget& window, QPlainTextEdit& edit)
{
    window.show();
    QApplication::processEvents();
    edit.viewport()->repaint();
}

std::unique_ptr<ql::TAppForm> makeWindow(ql::ScriptedPrompts& prompts, const QString& folder)
{
    ql::AppFormOptions o;
    o.prompts = &prompts;
    o.settingsFolder = folder;
    o.locale = QLocale(QStringLiteral("tr_TR"));
    o.screenSize = QSize(1280, 1024);
    auto form = std::make_unique<ql::TAppForm>(o);
    form->setWordWrap(true);
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    // Started as the editor starts, so the figures are the editor's.
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s bare|open|save-utf8|save-ansi DOCUMENT [OUT]\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    const QString doc = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer t;

    if (std::strcmp(mode, "bare") == 0) {
        const QString text = ql::readDocumentFile(doc, ql::CodePage::byNumber(1254));
        QPlainTextEdit edit;
        edit.resize(1024, 557);
        t.start();
        edit.setPlainText(text);
        const qint64 set = t.elapsed();
        firstPaint(edit, edit);
        std::printf("bare widget: setPlainText %lld ms, with first paint %lld ms\n", set, t.elapsed());
        return 0;
    }

    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    auto form = makeWindow(prompts, dir.path());
    ql::EditorAdapter& memo = form->Memo1();
    if (std::strcmp(mode, "open") == 0) {
        form->show();
        QApplication::processEvents();
        prompts.fileNames = {doc};
        t.start();
        form->runHandler(ql::handler::FileOpen1Execute);
        const qint64 open = t.elapsed();
        editorView(*form)->viewport()->repaint();
        std::printf("File > Open (read, decode, editor, word wrap on): %lld ms, with first paint %lld ms, %lld units%s\n",
                    open, t.elapsed(), qint64(memo.length()),
                    prompts.errors().isEmpty() ? "" : " (error!)");
        return 0;
    }

    if (std::strcmp(mode, "first") == 0) {
        form->show();
        QApplication::processEvents();
        prompts.fileNames = {doc};
        FirstTextPaint painted(t);
        app.installEventFilter(&painted);
        t.start();
        form->runHandler(ql::handler::FileOpen1Execute);
        const qint64 whole = t.elapsed();
        editorView(*form)->viewport()->repaint();
        std::printf("File > Open: first text painted %lld ms, document whole %lld ms, %lld units%s\n",
                    painted.ms, whole, qint64(memo.length()), prompts.errors().isEmpty() ? "" : " (error!)");
        return 0;
    }

    const bool utf8 = std::strcmp(mode, "save-utf8") == 0;
    if ((!utf8 && std::strcmp(mode, "save-ansi") != 0) || argc < 4) {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    prompts.fileNames = {doc};
    form->runHandler(ql::handler::FileOpen1Execute);
    if (utf8)
        form->runHandler(ql::handler::UTF81Click);
    // Before each save the user types one character in the middle, so no save can reuse the
    // text the open assigned as it is.
    auto typeOne = [&memo, &form] {
        const qsizetype before = memo.length();
        memo.setSelection(before / 2, 0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editorView(*form), &press);
        return memo.length() == before + 1;
    };
    // Save As to OUT, answering Yes should some character not fit the code page.
    prompts.fileNames = {QString::fromLocal8Bit(argv[3])};
    prompts.answers = {ql::Prompts::Answer::Yes};
    if (!typeOne()) {
        std::fprintf(stderr, "typing did not reach the editor\n");
        return 2;
    }
    t.start();
    form->runHandler(ql::handler::FileSaveAsItemClick);
    std::printf("Save As %s after typing: %lld ms%s\n", utf8 ? "UTF-8" : "ANSI", t.elapsed(),
                prompts.errors().isEmpty() ? "" : " (error!)");

    // Where the time goes, after one more character: the editor's text, the code-page check,
    // the encoding.
    typeOne();
    t.start();
    const QString text = memo.text();
    const qint64 textMs = t.restart();
    const bool fits = form->ansiCodePage().canEncode(text);
    const qint64 checkMs = t.restart();
    qint64 encoded = 0;
    ql::encodeTextInPieces(text, utf8 ? ql::TextEncoding::Utf8Bom : ql::TextEncoding::Ansi, form->ansiCodePage(),
                           [&encoded](const QByteArray& piece) {
                               encoded += piece.size();
                               return true;
                           });
    std::printf("  editor text %lld ms, code-page check %lld ms (%s), encoding in pieces %lld ms (%lld bytes)\n",
                textMs, checkMs, fits ? "fits" : "does not fit", t.elapsed(), encoded);
    return 0;
}
