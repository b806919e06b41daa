#pragma once
// The real dialogs: QMessageBox, QFileDialog (with a picture preview where asked), our own
// FontDialog, QColorDialog, QPrintDialog, QPageSetupDialog.
#include "ui/window/Prompts.h"

#include <memory>

class QFileDialog;
class QLabel;
class QWidget;

namespace ql {

class DialogPrompts : public Prompts {
public:
    explicit DialogPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const QString& text) override;
    void errorBox(const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    Answer question(const QString& caption, const QString& text) override;
    Answer question(const QString& caption, const QString& text, const QString& laterCaption) override;
    using Prompts::confirm;
    bool confirm(const QString& caption, const QString& text, Answer enterAnswers) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    QStringList openFileNames(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    bool printDialog(QPrinter& printer) override;
    void printSetupDialog(QPrinter& printer) override;

private:
    QWidget* m_parent;
};

// The open or save dialog a request asks for, not yet shown. With picturePreview, a label
// named "PicturePreview" beside the file list shows the picture the cursor is on.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogRequest& request, bool save);
// Shows the bitmap in path scaled into preview; a file that is no valid bitmap leaves it empty.
void showPicturePreview(QLabel* preview, const QString& path);

// The application title: the caption message boxes carry. Kept here rather than as Qt's
// application display name, which X11 window titles would otherwise all end with.
QString applicationTitle();
void setApplicationTitle(const QString& title);

} // namespace ql
