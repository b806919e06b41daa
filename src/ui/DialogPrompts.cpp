/*
 * Implements Prompts with Qt's modal dialogs. Each dialog is built on the stack, run with exec and
 * parented to m_parent, unless a file request names an owner of its own. Message text passes
 * through boxText so that a CR starts a new line. The message and error boxes take their caption
 * from the application title, a function-local static that setApplicationTitle overwrites. A
 * dialog that is cancelled or closed comes back as nullopt, false or Cancel.
 */
#include "ui/DialogPrompts.h"

#include "platform/FileAccess.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace ql {

namespace {
QString& titleOfTheApplication()
{
    // Made on the first call. setApplicationTitle writes through the reference that is returned
    // here.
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
    // CR LF is replaced first, or its CR would become a second LF: "a\r\nb" gives "a\nb", not
    // "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void box(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox b(icon, caption, boxText(text), QMessageBox::Ok, parent);
    b.exec();
}

std::optional<QString> fileDialog(QWidget* parent, const FileDialogRequest& r, bool save)
{
    QFileDialog d(parent, r.title, QString(), r.filter);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog asks nothing before an existing file is overwritten; the chosen name is returned
    // as it is.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        d.selectFile(r.fileName);
    // Cancelling, or accepting with no file selected, gives nullopt. Otherwise the first selected
    // name is returned after fileNameFromQt.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return fileNameFromQt(d.selectedFiles().constFirst());
}

} // namespace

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

Prompts::Answer DialogPrompts::question(const QString& caption, const QString& text)
{
    QMessageBox b(QMessageBox::Question, caption, boxText(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    // Escape and the close box give Cancel. Any result other than Yes or No also falls to the
    // default case and counts as Cancel.
    b.setEscapeButton(QMessageBox::Cancel);
    switch (b.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

bool DialogPrompts::confirm(const QString& caption, const QString& text)
{
    QMessageBox b(QMessageBox::Question, caption, boxText(text), QMessageBox::Yes | QMessageBox::No,
                  m_parent);
    // Escape counts as No, so only an explicit Yes returns true.
    b.setEscapeButton(QMessageBox::No);
    return b.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompts::openFileName(const FileDialogRequest& request)
{
    return fileDialog(request.owner ? request.owner : m_parent, request, false);
}

std::optional<QString> DialogPrompts::saveFileName(const FileDialogRequest& request)
{
    return fileDialog(request.owner ? request.owner : m_parent, request, true);
}

std::optional<FontChoice> DialogPrompts::chooseFont(const FontChoice& initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial.font, m_parent);
    if (!ok)
        return std::nullopt;
    // Qt's font dialog offers no colour: the colour stays as it was.
    return FontChoice{f, initial.colour, false};
}

std::optional<QColor> DialogPrompts::chooseColour(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, m_parent);
    // QColorDialog::getColor returns an invalid colour when the dialog is cancelled.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool DialogPrompts::printDialog(QPrinter& printer)
{
    QPrintDialog d(&printer, m_parent);
    return d.exec() == QDialog::Accepted;
}

void DialogPrompts::printSetupDialog(QPrinter& printer)
{
    QPageSetupDialog d(&printer, m_parent);
    d.exec();
}

} // namespace ql
