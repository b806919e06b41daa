/*
 * Puts up the real modal dialogs behind the Prompts interface, each parented to the window given
 * at construction unless a file request names its own owner. Message boxes turn CR and CRLF into
 * line breaks and carry the application title, which sits in a function-local static that
 * setApplicationTitle replaces for every later box. makeFileDialog builds the open and save
 * dialogs, filling in their mode, filter, suffix and start name. With picturePreview it switches
 * to Qt's own dialog and adds a label that showPicturePreview refreshes as the current file
 * changes. The file, font and colour choosers report a cancel as nullopt or an empty list, and
 * printDialog reports it as false.
 */
#include "ui/window/DialogPrompts.h"
#include "core/Error.h"
#include "platform/BitmapFile.h"
#include "platform/FileAccess.h"
#include "ui/tools/FontDialog.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace ql {

namespace {
// The static is built on first use. Returning a reference lets setApplicationTitle assign it in
// place.
QString& titleOfTheApplication()
{
    static QString title = QStringLiteral("Quillory");
    return title;
}
} // namespace

QString applicationTitle() { return titleOfTheApplication(); }

void setApplicationTitle(const QString& title) { titleOfTheApplication() = title; }

namespace {

// A CR inside a message starts a new line in the box, as a LF does.
QString boxText(QString text)
{
    // CRLF pairs go first: running the lone-CR pass first would turn "a\r\nb" into "a\n\nb", an
    // extra empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A modal box with only an OK button; it returns when the box is closed.
void box(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox b(icon, caption, boxText(text), QMessageBox::Ok, parent);
    b.exec();
}

// Gives an empty optional when the user cancels or accepts with nothing selected; otherwise the
// first selected path, passed through fileNameFromQt.
std::optional<QString> fileDialog(QWidget* parent, const FileDialogRequest& r, bool save)
{
    const std::unique_ptr<QFileDialog> d = makeFileDialog(parent, r, save);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return std::nullopt;
    return fileNameFromQt(d->selectedFiles().constFirst());
}

constexpr int kPreviewSide = 200;

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogRequest& r, bool save)
{
    // The start folder is left empty; r.fileName, when set, is selected further down instead.
    auto d = std::make_unique<QFileDialog>(parent, r.title, QString(), r.filter);
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts a name that does not exist yet, while open takes only one existing file
    // (openFileNames widens this to several).
    d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog itself never asks before replacing a file.
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    d->setDefaultSuffix(r.defaultSuffix);
    if (r.picturePreview) {
        // The desktop's own dialog has no room for our preview: use Qt's, and put it beside
        // the file list.
        d->setOption(QFileDialog::DontUseNativeDialog, true);
        auto* preview = new QLabel(d.get());
        preview->setObjectName(QStringLiteral("PicturePreview"));
        preview->setFixedSize(kPreviewSide, kPreviewSide);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // The preview becomes a new last column spanning every row of the dialog's grid; with any
        // other layout the label stays a child without a place in it.
        if (auto* grid = qobject_cast<QGridLayout*>(d->layout()))
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        QObject::connect(d.get(), &QFileDialog::currentChanged, preview,
                         [preview](const QString& path) { showPicturePreview(preview, path); });
        // Room for the list beside the preview.
        d->resize(d->sizeHint().width() + kPreviewSide, d->sizeHint().height());
    }
    if (!r.fileName.isEmpty())
        d->selectFile(r.fileName);
    return d;
}

void showPicturePreview(QLabel* preview, const QString& path)
{
    QImage image;
    // Folders and missing paths skip both reads and clear the preview.
    if (QFileInfo(path).isFile()) {
        // Only what the import itself would take: a bitmap cut short shows nothing.
        bool valid = true;
        try {
            // The bitmap read here only tests validity: its result is discarded, any ql::Error
            // marks the file unusable, and QImageReader does the decoding for display.
            readBitmapFile(path);
        } catch (const Error&) {
            valid = false;
        }
        QImageReader reader(path);
        if (valid && reader.canRead())
            image = reader.read();
    }
    // Clearing both pixmap and text leaves the label blank, e.g. for a folder or a truncated
    // bitmap.
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        preview->setText(QString());
        return;
    }
    // The aspect ratio is kept when scaling: for example, if the room were 196x196, a 400x100
    // picture would be shown at 196x49.
    const QSize room = preview->contentsRect().size();
    // Small pictures are shown as they are, larger ones scaled down to fit.
    if (image.width() > room.width() || image.height() > room.height())
        image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(QPixmap::fromImage(image));
}

// showMessage and errorBox differ only in their icon, and both take the current applicationTitle
// as caption; information takes the caller's caption.
void DialogPrompts::showMessage(const QString& text)
{
    box(m_parent, QMessageBox::NoIcon, applicationTitle(), text);
}

void DialogPrompts::errorBox(const QString& text)
{
    box(m_parent, QMessageBox::Critical, applicationTitle(), text);
}

void DialogPrompts::information(const QString& caption, const QString& text)
{
    box(m_parent, QMessageBox::Information, caption, text);
}

// Same as the three-argument form with an empty laterCaption, so Cancel keeps its standard text.
Prompts::Answer DialogPrompts::question(const QString& caption, const QString& text)
{
    return question(caption, text, QString());
}

Prompts::Answer DialogPrompts::question(const QString& caption, const QString& text, const QString& laterCaption)
{
    QMessageBox b(QMessageBox::Question, caption, boxText(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    // Escape counts as Cancel, and the default branch below maps anything other than Yes or No to
    // Cancel too.
    b.setEscapeButton(QMessageBox::Cancel);
    // laterCaption only relabels the Cancel button; pressing it still answers Cancel.
    if (!laterCaption.isEmpty())
        b.button(QMessageBox::Cancel)->setText(laterCaption);
    switch (b.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

bool DialogPrompts::confirm(const QString& caption, const QString& text, Answer enterAnswers)
{
    QMessageBox b(QMessageBox::Question, caption, boxText(text), QMessageBox::Yes | QMessageBox::No,
                  m_parent);
    // Enter picks No only when enterAnswers is No; Yes and Cancel both make Yes the default.
    // Escape always answers No, so the result is true only for an explicit Yes.
    b.setDefaultButton(enterAnswers == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    b.setEscapeButton(QMessageBox::No);
    return b.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompts::openFileName(const FileDialogRequest& request)
{
    // request.owner, when set, parents the dialog instead of the window.
    return fileDialog(request.owner ? request.owner : m_parent, request, false);
}

QStringList DialogPrompts::openFileNames(const FileDialogRequest& request)
{
    const std::unique_ptr<QFileDialog> d = makeFileDialog(request.owner ? request.owner : m_parent, request, false);
    // Set after makeFileDialog has chosen single ExistingFile mode for open; any number of
    // existing files may be picked here, and a cancel gives an empty list.
    d->setFileMode(QFileDialog::ExistingFiles);
    QStringList chosen;
    if (d->exec() == QDialog::Accepted)
        for (const QString& name : d->selectedFiles())
            chosen << fileNameFromQt(name);
    return chosen;
}

std::optional<QString> DialogPrompts::saveFileName(const FileDialogRequest& request)
{
    return fileDialog(request.owner ? request.owner : m_parent, request, true);
}

std::optional<FontChoice> DialogPrompts::chooseFont(const FontChoice& initial)
{
    FontDialog d(initial, m_parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.choice();
}

std::optional<QColor> DialogPrompts::chooseColour(const QColor& initial)
{
    // QColorDialog gives an invalid colour on cancel, which becomes nullopt.
    const QColor c = QColorDialog::getColor(initial, m_parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool DialogPrompts::printDialog(QPrinter& printer)
{
    QPrintDialog d(&printer, m_parent);
    // The dialog writes its settings into printer; true only when accepted.
    return d.exec() == QDialog::Accepted;
}

void DialogPrompts::printSetupDialog(QPrinter& printer)
{
    // The result of exec is ignored, so the caller cannot tell OK from Cancel.
    QPageSetupDialog d(&printer, m_parent);
    d.exec();
}

} // namespace ql
