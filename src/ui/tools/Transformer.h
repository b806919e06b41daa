#pragma once
// The ID transformer: abbreviations and their matching texts in two parallel lists; every
// input line is replaced by the matching text of each equal abbreviation.
#include "ui/tools/ToolRun.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ql {

class EditorAdapter;
class TAppForm;

class TIDTrans : public QWidget {
    Q_OBJECT
public:
    // "Transform" runs on main's command runner.
    explicit TIDTrans(TAppForm& main, QWidget* parent = nullptr);
    ~TIDTrans() override;

    EditorAdapter& Memo1() { return *m_memos[0]; } // abbreviations
    EditorAdapter& Memo2() { return *m_memos[1]; } // matching texts
    EditorAdapter& Memo3() { return *m_memos[2]; } // input
    EditorAdapter& Memo4() { return *m_memos[3]; } // output
    QLabel* Label5() const { return m_label5; }
    QLabel* Label6() const { return m_label6; }
    QPushButton* BitBtn1() const { return m_transform; }

    void Memo1Change();
    void BitBtn1Click();

private:
    ToolRun m_run;
    EditorAdapter* m_memos[4];
    QLabel* m_label5;
    QLabel* m_label6;
    QPushButton* m_transform;
};

} // namespace ql
