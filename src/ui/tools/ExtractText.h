#pragma once
// The Extract Text window: a template editor whose text is kept in "extractform.txt"; "OK" runs
// the template over the main window's document and replaces the document with the result.
#include "ui/tools/ToolRun.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QPushButton;

namespace ql {

class EditorAdapter;
class TextView;
class TAppForm;

// The template a new window starts with, before "extractform.txt" is read.
QString sampleExtractTemplate();

class TExtract : public QDialog {
    Q_OBJECT
public:
    // Shows a page; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // folder holds "extractform.txt" and "temp.txt" (the settings folder); the help page
    // "extract_help.htm" is a shipped file (dataFile). openUrl shows the help page; empty:
    // the desktop's browser. When it cannot, a message names the file.
    TExtract(TAppForm& form, QString folder, UrlOpener openUrl = {}, QWidget* parent = nullptr);
    ~TExtract() override;

    EditorAdapter& Memo1() { return *m_memo; }
    QPushButton* okButton() const { return BitBtn1; }
    QPushButton* abortButton() const { return BitBtn2; }
    QPushButton* helpButton() const { return BitBtn3; }

    QString templateFileName() const;
    QString downloadFileName() const;
    QUrl helpUrl() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void Memo1Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    TAppForm& m_form;
    QString m_folder;
    UrlOpener m_openUrl;
    TextView* m_edit;
    EditorAdapter* m_memo;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    ToolRun m_run;
    bool m_loading = false;
};

} // namespace ql
