/*
 * A non-modal, always-on-top tool window that holds an extraction template in a text editor and
 * deletes itself when closed. Each time the program shows the window, the template is read from
 * extractform.txt in the given folder. It is written back on every edit, and m_loading stops a
 * load from causing a write. OK collects the template lines, the main document's rows and the
 * download limit, then runs RunExtractTemplate on the form's runner. The result replaces the
 * document, and the window closes only when that replacement was applied. Help opens a shipped
 * HTML page, or shows a message naming its path when it cannot.
 */
#include "ui/tools/ExtractText.h"
#include "core/Error.h"
#include "core/ExtractTemplate.h"
#include "core/LineList.h"
#include "platform/AppPaths.h"
#include "platform/DesktopUrl.h"
#include "platform/DocumentFile.h"
#include "platform/InetFile.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace ql {

QString sampleExtractTemplate()
{
    // CRLF-separated sample lines, shown until a saved template is loaded.
    return QStringLiteral("This is an extraction sample\r\n"
                          "$GETURL[https://example.com/]\r\n"
                          "$GETLINE[5]\r\n"
                          "$GETPARTOFLINE1[5;starttext,stoptext]\r\n"
                          "$GETPARTOFLINE2[5;10,20]\r\n"
                          "$GETPARTOFLINE3[5;10,stoptext]\r\n"
                          "$GETPARTOFLINE4[5;starttext,20]");
}

TExtract::TExtract(TAppForm& form, QString folder, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_form(form),
      m_folder(std::move(folder)),
      m_openUrl(std::move(openUrl))
{
    // Every close, Abort included, destroys the window, so BitBtn1Click checks a QPointer after
    // its run.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Extract Text"));
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    setFont(f);
    setFixedSize(326, 273);

    m_edit = new TextView(this);
    m_edit->setGeometry(8, 8, 309, 226);
    m_memo = new EditorAdapter(m_edit, this);
    m_memo->setWordWrap(false);
    m_memo->setText(sampleExtractTemplate());

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Abort"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn1->setGeometry(8, 241, 75, 25);
    BitBtn2->setGeometry(91, 241, 75, 25);
    BitBtn3->setGeometry(242, 241, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);

    connect(m_memo, &EditorAdapter::changed, this, &TExtract::Memo1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TExtract::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TExtract::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TExtract::BitBtn3Click);

    // Centres the window on the primary screen's available area; with no screen the window keeps
    // its default position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TExtract::~TExtract() = default;

QString TExtract::templateFileName() const { return QDir(m_folder).filePath(QStringLiteral("extractform.txt")); }
QString TExtract::downloadFileName() const { return QDir(m_folder).filePath(QStringLiteral("temp.txt")); }
QUrl TExtract::helpUrl() const
{
    return QUrl::fromLocalFile(dataFile(QStringLiteral("extract_help.htm")));
}

void TExtract::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows caused by the program reload the template. Spontaneous shows from the window
    // system, such as restoring a minimised window, keep the current text.
    if (!e->spontaneous())
        FormShow();
}

void TExtract::FormShow()
{
    // The last template; without a readable one the window keeps what it has. Loading is no
    // edit, so it writes nothing back.
    try {
        const QString text = readDocumentFile(templateFileName(), m_form.ansiCodePage());
        m_loading = true;
        m_memo->loadText(text);
        m_loading = false;
    } catch (const Error&) {
        // The flag is cleared on a read error as well, so later edits are saved again.
        m_loading = false;
    }
}

void TExtract::Memo1Change()
{
    if (m_loading)
        return;
    m_form.runGuarded([&] {
        // The text is split into lines and joined again before writing, so the file gets the line
        // breaks joinLines produces, whatever the editor holds.
        writeOwnFile(templateFileName(), joinLines(splitLineViews(m_memo->text())),
                     m_form.ansiCodePage());
    });
}

void TExtract::BitBtn1Click()
{
    TAppForm& form = m_form;
    CommandRunner& runner = form.runner();
    // OK does nothing while the runner is busy.
    if (runner.busy())
        return;
    const QPointer<TExtract> alive(this);
    // Everything the work needs is taken here on the window thread: the template lines, the
    // download path, the row accessor and the code page.
    const QStringList templateLines = splitLines(m_memo->text());
    const QString downloadFile = downloadFileName();
    const auto documentRows = form.Memo1().rowsForWorker();
    const CodePage ansi = form.ansiCodePage();
    qint64 limit = 0;
    // If reading the limit fails, runGuarded leaves limit at 0. Any limit of 0 or below gives
    // Failed without starting a run, and the stop button is not set.
    form.runGuarded([&] { limit = downloadLimit(form.Ini()); });
    if (limit > 0)
        runner.setStopButton(BitBtn2); // "Abort" closes the window, which stops the run
    const auto outcome = limit <= 0 ? CommandRunner::Outcome::Failed
                                    // Closing the window ("Abort" too) stops the run; it goes once the run is over.
                                    : runClosable(runner, this, [&](const QString&, const Progress& progress) {
                                          // The download's bytes go to the bar; a stop ends it.
                                          FileTemplateDownloader downloader(downloadFile, ansi, limit);
                                          // say is called from the worker. It stops first if a
                                          // stop was requested, then hands the message to the
                                          // window thread.
                                          const auto say = [&runner, &form, &progress](const QString& m) {
                                              progress.throwIfStopped(); // no more messages once stopped
                                              runner.onWindowThread([&] { form.ShowMessage(m); });
                                          };
                                          // The row accessor taken before the run is called here,
                                          // on the worker, to get the document lines.
                                          const QStringList document = documentRows().toList();
                                          return CommandResult::replaced(
                                              RunExtractTemplate(templateLines, document, say, downloader,
                                                                 kMaxTemplateResultChars, &progress));
                                      });
    // The window closes only when the result was applied and the window still exists after the
    // run.
    if (alive && outcome == CommandRunner::Outcome::Applied)
        close();
}

void TExtract::BitBtn2Click() { close(); }

void TExtract::BitBtn3Click()
{
    const QUrl url = helpUrl();
    // An injected opener takes priority; otherwise the desktop opens the file URL.
    const bool opened = m_openUrl ? m_openUrl(url) : openWithDesktop(url);
    // Without a browser the user can still open the page by its path.
    if (!opened)
        m_form.ShowMessage(QStringLiteral("The help page could not be opened. It is the file\n%1")
                               .arg(QDir::toNativeSeparators(url.toLocalFile())));
}

} // namespace ql
