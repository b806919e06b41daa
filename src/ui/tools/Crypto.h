#pragma once
// The key dialog: codes or decodes the main window's document with a key typed in or loaded
// from a key file.
#include "core/KeyedCoding.h"
#include "ui/tools/ToolRun.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ql {

class EditorAdapter;
class TextView;
class TAppForm;

// The plain word on what the coding is, shown beside the key.
QString codingWarningText();

class Tcrypt : public QDialog {
    Q_OBJECT
public:
    Tcrypt(TAppForm& form, CodingDirection direction, QWidget* parent = nullptr);
    ~Tcrypt() override;

    // The key editor: every unit of its text counts, line breaks included.
    EditorAdapter& Memo1() { return *m_memo; }
    QPushButton* okButton() const { return BitBtn1; }
    QPushButton* cancelButton() const { return BitBtn2; }
    QPushButton* loadButton() const { return Button1; }
    QPushButton* saveButton() const { return Button2; }

    void BitBtn1Click(); // "OK"
    void Button1Click(); // "Load From File"
    void Button2Click(); // "Save To File"

private:
    TAppForm& m_form;
    CodingDirection m_direction;
    TextView* m_edit;
    EditorAdapter* m_memo;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* Button1;
    QPushButton* Button2;
    ToolRun m_run;
};

} // namespace ql
