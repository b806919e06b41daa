/*
 * Builds the modal key dialog for one coding direction. Its OK button runs KeyedCoding over the
 * main window's document, using the whole text of the key box. Its two file buttons load that key
 * from, or save it to, a key file in the form's ANSI code page. Both file operations go through
 * the form's runner inside runGuarded.
 */
#include "ui/tools/Crypto.h"
#include "platform/KeyFile.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/window/Prompts.h"
#include "ui/tools/StatisticsPages.h"

#include <QLabel>
#include <QPushButton>

namespace ql {

QString codingWarningText()
{
    return QStringLiteral("Simple character shift, not encryption: do not rely on it to keep secrets.");
}

Tcrypt::Tcrypt(TAppForm& form, CodingDirection direction, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_form(form),
      m_direction(direction)
{
    setObjectName(QStringLiteral("crypt"));
    setModal(true);
    setWindowTitle(codingCaption(direction));
    setFont(tahomaPixelFont(11));
    setFixedSize(507, 144);

    auto* label = new QLabel(QStringLiteral("Key:"), this);
    label->setGeometry(8, 6, 60, 16);

    m_edit = new TextView(this);
    m_edit->setObjectName(QStringLiteral("Memo1"));
    m_edit->setGeometry(8, 22, 370, 97);
    // The TypeWriter style hint lets Qt fall back to a monospace face when Fixedsys is not
    // installed.
    QFont fixed(QStringLiteral("Fixedsys"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(12);
    m_edit->setFont(fixed);
    m_memo = new EditorAdapter(m_edit, this);
    // The key box wraps its lines and shows a scroll bar only when it needs one, as a plain
    // edit box does.
    m_memo->setWordWrap(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* warning = new QLabel(codingWarningText(), this);
    warning->setObjectName(QStringLiteral("Warning"));
    warning->setGeometry(8, 122, 490, 18);

    Button1 = new QPushButton(QStringLiteral("Load From File"), this);
    Button2 = new QPushButton(QStringLiteral("Save To File"), this);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setGeometry(386, 22, 113, 25);
    Button2->setGeometry(386, 53, 113, 25);
    BitBtn1->setGeometry(386, 94, 55, 25);
    BitBtn2->setGeometry(444, 94, 55, 25);
    // With autoDefault turned off on the other three buttons, only OK acts as the dialog's default
    // button.
    BitBtn1->setDefault(true);
    for (QPushButton* b : {Button1, Button2, BitBtn2})
        b->setAutoDefault(false);

    connect(BitBtn1, &QPushButton::clicked, this, &Tcrypt::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &Tcrypt::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tcrypt::Button2Click);

    centreOnScreen(this, size());
    m_edit->setFocus();
}

Tcrypt::~Tcrypt() = default;

void Tcrypt::BitBtn1Click()
{
    // Direction and key are copied into locals so the worker lambda captures values rather than
    // the dialog.
    const CodingDirection direction = m_direction;
    const QString key = m_memo->text();
    // The coded text can hold any unit: it goes in exactly as it is. A refusal (no key)
    // keeps the dialog open; closing it stops the run.
    const auto outcome = runClosable(
        m_form.runner(), this,
        [direction, key](const QString& document, const Progress& progress) {
            return KeyedCoding(direction, document, key, &progress);
        },
        CommandRunner::Replacement::Plain);
    if (CommandRunner::ranToEnd(outcome))
        accept();
}

namespace {
// Load and save share one request, so both file dialogs use the same filter and default suffix.
FileDialogRequest keyFileRequest()
{
    FileDialogRequest r;
    r.filter = keyFileFilter();
    r.defaultSuffix = keyFileExtension();
    return r;
}
} // namespace

void Tcrypt::Button1Click()
{
    const std::optional<QString> path = m_form.prompts().openFileName(keyFileRequest());
    // A cancelled file dialog gives no path, and nothing runs.
    if (!path)
        return;
    // Read on the worker: a key file may be as large as a document.
    m_form.runGuarded([&] {
        // The code page is read on the window thread before the work starts. The key reaches the
        // memo only after compute has returned it.
        const CodePage ansi = m_form.ansiCodePage();
        const QString key = m_form.runner().compute<QString>([&](const Progress&) { return readKeyFile(*path, ansi); });
        m_memo->setText(key);
    });
}

void Tcrypt::Button2Click()
{
    const std::optional<QString> path = m_form.prompts().saveFileName(keyFileRequest());
    if (!path)
        return;
    m_form.runGuarded([&] {
        const CodePage ansi = m_form.ansiCodePage();
        // The key text is taken on the window thread and passed by reference to the work, which
        // writes it as it is.
        const QString key = m_memo->text();
        m_form.runner().runWork([&](const Progress&) { writeKeyFile(*path, key, ansi); });
    });
}

} // namespace ql
