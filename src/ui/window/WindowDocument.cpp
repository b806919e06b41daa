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
#include "ui/tools/KeyPressSimulator.h"
#include "ui/window/Prompts.h"
#include "ui/window/WindowDocument.h"
#include "ui/window/FileWatch.h"
#include "ui/window/WindowState.h"

#include <QFileInfo>
#include <functional>

namespace ql {

namespace {

const QString kTextFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

} // namespace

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
        // Read, decoded and indexed on the worker; a stop asked for meanwhile leaves the document.
        const TextSnapshot text = m_form.runner().compute<TextSnapshot>([&](const Progress& progress) {
            const qint64 size = QFileInfo(path).size();
            progress.check(0, size);
            TextSnapshot decoded(readDocumentFile(path, ansi, &found));
            progress.check(size, size);
            return decoded;
        });
        m_form.Memo1().loadText(text);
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
