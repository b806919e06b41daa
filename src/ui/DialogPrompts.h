#pragma once
// The real dialogs: QMessageBox, QFileDialog, QFontDialog, QColorDialog, QPrintDialog,
// QPageSetupDialog.
#include "ui/Prompts.h"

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
    bool confirm(const QString& caption, const QString& text) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    bool printDialog(QPrinter& printer) override;
    void printSetupDialog(QPrinter& printer) override;

private:
    QWidget* m_parent;
};

// The application title: the caption message boxes carry. Kept here rather than as Qt's
// application display name, which X11 window titles would otherwise all end with.
QString applicationTitle();
void setApplicationTitle(const QString& title);

} // namespace ql
