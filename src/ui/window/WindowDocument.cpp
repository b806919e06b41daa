// The window's side of the document's life, for the File and Options menus, the close
// question and dropped files. The order of questions and steps is core's (DocumentFlow);
// this file supplies the dialogs, the editor and the files.
#include "core/DocumentFlow.h"
#include "core/Error.h"
#include "platform/DocumentFile.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/commands/ItemStates.h"
#include "ui/editor/TextView.h"
#include "ui/tools/KeyPressSimulator.h"
#include "ui/window/Prompts.h"
#include "ui/window/WindowDocument.h"
#include "ui/window/FileWatch.h"
#include "ui/window/WindowState.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <functional>

namespace ql {

namespace {

const QString kTextFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

const char kOpeningViewName[] = "OpeningView";

QAbstractScrollArea* editorWidget(TAppForm& form)
{
    return qobject_cast<QAbstractScrollArea*>(form.centralWidget());
}

// While a large file is read: the text read so far in a read-only view laid over the editor.
// The editor itself (text, selection, undo, modified flag) stays as it was until the whole
// file is there, so a stopped open leaves the previous document exactly as it was.
class OpeningView : public QObject {
public:
    explicit OpeningView(TAppForm& form) : m_form(form), m_editor(editorWidget(form))
    {
        m_view = new TextView(m_editor);
        m_view->setObjectName(QLatin1String(kOpeningViewName));
        m_view->setReadOnly(true);
        m_view->setFont(form.Memo1().font());
        m_view->setPalette(form.Memo1().palette());
        m_view->setWordWrap(form.state().wordWrap());
        connect(&form.state(), &WindowState::wordWrapChanged, m_view, &TextView::setWordWrap);
        m_view->setGeometry(m_editor->rect());
        m_editor->installEventFilter(this);
        m_view->show();
        m_view->raise();
        // Keys scroll the text being read, not the editor's document underneath.
        m_view->setFocus();
        updateItemStates(m_form);
    }
    ~OpeningView() override
    {
        const bool focused = m_view->hasFocus();
        delete m_view.data();
        if (focused)
            m_form.Memo1().setFocus();
        updateItemStates(m_form);
    }

    // From the worker: the piece is shown once the window's thread gets to it.
    void show(const DocumentPiece& piece)
    {
        QMetaObject::invokeMethod(
            m_view.data(),
            [view = m_view, piece] {
                if (!view)
                    return;
                if (piece.restart)
                    view->loadSnapshot(piece.text);
                else
                    view->buffer().append(piece.text);
                // Until the end, the scroll bar counts on the rest of the file being like what came.
                const bool whole = piece.bytesRead >= piece.fileSize;
                view->setRowEstimate(whole ? 0 : qsizetype(double(view->rowCount()) * double(piece.fileSize)
                                                           / double(std::max<qint64>(piece.bytesRead, 1))));
            },
            Qt::QueuedConnection);
    }

    // The whole document is in the editor: it shows the place the reader scrolled to.
    void handOver()
    {
        m_editor->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
        m_editor->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_editor && event->type() == QEvent::Resize && m_view)
            m_view->setGeometry(m_editor->rect());
        return false;
    }

private:
    TAppForm& m_form;
    QAbstractScrollArea* m_editor;
    QPointer<TextView> m_view;
};

} // namespace

bool documentOpening(TAppForm& form)
{
    QWidget* editor = editorWidget(form);
    return editor && editor->findChild<QWidget*>(QLatin1String(kOpeningViewName), Qt::FindDirectChildrenOnly);
}

// The two Encoding items say ANSI or UTF-8; the state keeps what they cannot say: a document
// read as UTF-8 without a mark (UTF-8 ticked) is written back without one, and one read as
// UTF-16 (neither item ticked) in the byte order it came in. Choosing an item ends both.
TextEncoding documentEncoding(TAppForm& form) { return form.state().encoding(); }

void setDocumentEncoding(TAppForm& form, TextEncoding encoding) { form.state().setEncoding(encoding); }

namespace {

class WindowDocument : public DocumentHost {
public:
    explicit WindowDocument(TAppForm& form)
        : m_form(form), m_dialogs(form.documentDialogs())
    {
    }

    bool modified() const override { return m_form.modified(); }
    void clearModified() override { m_form.setModified(false); }
    QString currentFileName() const override { return m_form.currentFileName(); }
    void setCurrentFileName(const QString& path) override { m_form.setCurrentFileName(path); }
    void setCaption(const QString& caption) override { m_form.setCaption(caption); }

    Answer askSave(const QString& text) override
    {
        switch (m_form.prompts().question(savePromptCaption(), text)) {
        case Prompts::Answer::Yes: return Answer::Yes;
        case Prompts::Answer::No: return Answer::No;
        case Prompts::Answer::Cancel: break;
        }
        return Answer::Cancel;
    }

    std::optional<QString> chooseSaveName(const std::optional<QString>& initialName) override
    {
        if (initialName)
            m_dialogs.saveName = *initialName;
        const auto chosen = m_form.prompts().saveFileName(
            {m_dialogs.saveName, kTextFilter, QStringLiteral("txt"), QString()});
        if (chosen)
            m_dialogs.saveName = *chosen;
        return chosen;
    }

    std::optional<QString> chooseOpenName() override
    {
        const auto chosen = m_form.prompts().openFileName(
            {m_dialogs.openName, kTextFilter, QStringLiteral("txt"), QString()});
        if (chosen)
            m_dialogs.openName = *chosen;
        return chosen;
    }

    bool write(const QString& path) override
    {
        if (!mayWriteDocumentFile(m_form, path))
            return false;
        const TextSnapshot snapshot = m_form.Memo1().snapshot();
        const TextEncoding encoding = documentEncoding(m_form);
        const CodePage& ansi = m_form.ansiCodePage();
        // A large document is put together, checked and written on the worker; the question
        // stays here. The name, caption and modified flag change only after the write
        // succeeded (the caller's next steps).
        const bool onWorker = qint64(snapshot.size()) * 2 >= CommandRunner::kWorkerFileBytes;
        const auto run = [&](const std::function<void(const Progress*)>& work) {
            if (onWorker)
                m_form.runner().runWork([&](const Progress& progress) { work(&progress); });
            else
                work(nullptr);
        };
        QString text;
        bool encodable = true;
        run([&](const Progress*) {
            text = snapshot.text();
            encodable = encoding != TextEncoding::Ansi || ansi.canEncode(text);
        });
        if (!encodable && !m_form.prompts().confirm(savePromptCaption(), ansiLossQuestion()))
            return false;
        run([&](const Progress* progress) { writeDocumentFile(path, text, encoding, ansi, progress); });
        return true;
    }

    // A save writes the document back in the encoding it was read in, until the user
    // chooses another.
    void read(const QString& path) override
    {
        const CodePage& ansi = m_form.ansiCodePage();
        TextEncoding found = TextEncoding::Ansi;
        if (QFileInfo(path).size() < CommandRunner::kWorkerFileBytes) {
            m_form.Memo1().loadText(readDocumentFile(path, ansi, &found));
            setDocumentEncoding(m_form, found);
            return;
        }
        // Read, decoded and indexed on the worker, its text shown as it comes; a stop asked
        // for meanwhile leaves the document.
        OpeningView opening(m_form);
        const TextSnapshot text = m_form.runner().compute<TextSnapshot>([&](const Progress& progress) {
            return readDocumentInPieces(path, ansi, &found, progress,
                                        [&](const DocumentPiece& piece) { opening.show(piece); });
        });
        m_form.Memo1().loadText(text);
        opening.handOver();
        setDocumentEncoding(m_form, found);
    }

    void emptyEditor() override
    {
        m_form.Memo1().clear(EditorAdapter::Notify::No);
        m_form.ImlecNerede();
    }

    void leaveUserKeyMode() override
    {
        endUserKeyMode(m_form);
    }

private:
    TAppForm& m_form;
    DocumentDialogs& m_dialogs;
};

} // namespace

void attachDocumentFlow(TAppForm& form)
{
    form.setCloseQuery([&form] {
        WindowDocument d(form);
        return closeQuery(d);
    });
    form.setFilesDropped([&form](const QStringList& files) {
        WindowDocument d(form);
        openDroppedFiles(d, files);
    });
}

void onWindowDocument(TAppForm& form, void (*step)(DocumentHost&))
{
    WindowDocument d(form);
    step(d);
}

void loadWindowDocument(TAppForm& form, const QString& path)
{
    WindowDocument d(form);
    loadDocument(d, path);
}

bool offerToSaveWindowDocument(TAppForm& form)
{
    WindowDocument d(form);
    return offerToSave(d, SaveQuestion::BeforeReplacing);
}

} // namespace ql
