/*
 * Builds the fixed-size two-number window from a NumberPairLayout: a bold question, two rows of
 * label, edit and up-down arrows, and a centred OK and Cancel. Subclasses supply the OK action
 * through BitBtn1Click. Here the arrows write their position into their edit; keeping the arrows
 * in step with typed text is left to the subclass.
 */
#include "ui/tools/NumberPairDialog.h"
#include "core/Strings.h"
#include "ui/widgets/DialogLook.h"
#include "ui/widgets/UpDown.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>

namespace ql {

NumberPairDialog::NumberPairDialog(const NumberPairLayout& layout, QWidget* parent) : QDialog(parent)
{
    setUpFixedWindow(this, layout.caption, layout.clientSize);
    const int w = layout.clientSize.width();
    const int h = layout.clientSize.height();

    Label1 = new QLabel(layout.question, this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(8, 8, w - 16, 16);

    const QFont editFont = tahomaFont(10);
    // The edits start after the longer label, and are at least wide enough for the range's ends.
    const QFontMetrics labels(font());
    const int labelWidth = std::max(labels.horizontalAdvance(layout.firstLabel),
                                    labels.horizontalAdvance(layout.secondLabel));
    const QFontMetrics digits(editFont);
    const int minEdit = std::max(digits.horizontalAdvance(IntToStr(layout.minimum)),
                                 digits.horizontalAdvance(IntToStr(layout.maximum))) + 12;
    // The edit column sits 6 pixels past the longer label, but moves left if needed so an edit of
    // minEdit pixels still fits before the 16-pixel arrows and the 8-pixel margin. With w = 235, a
    // 40-pixel label and minEdit 52, editX is min(54, 159) = 54 and editWidth is min(157, 64) =
    // 64.
    const int editX = std::min(8 + labelWidth + 6, w - 8 - 16 - minEdit);
    const int editWidth = std::min(w - 8 - 16 - editX, 64);
    auto row = [&](QLabel*& label, const QString& text, QLineEdit*& edit, const QString& editText,
                   UpDown*& arrows, int position, int y) {
        label = new QLabel(text, this);
        // The label sits 4 pixels lower than its 24-pixel-high edit and ends 10 pixels before it.
        label->setGeometry(8, y + 4, editX - 10, 16);
        edit = new QLineEdit(editText, this);
        edit->setFont(editFont);
        edit->setGeometry(editX, y, editWidth, 24);
        arrows = new UpDown(layout.minimum, layout.maximum, position, this);
        arrows->setGeometry(editX + editWidth, y, 16, 24);
    };
    row(Label2, layout.firstLabel, Edit1, layout.firstText, UpDown1, layout.firstPosition, 34);
    row(Label3, layout.secondLabel, Edit2, layout.secondText, UpDown2, layout.secondPosition, 68);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    // The buttons straddle the centre with a 12-pixel gap between them and sit 37 pixels above the
    // bottom; with h = 145 their tops are at 108.
    BitBtn1->setGeometry(w / 2 - 84, h - 37, 78, 27);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    // Cancel never takes the default role when it gets focus, so Enter keeps pressing OK.
    BitBtn2->setAutoDefault(false);
    BitBtn2->setGeometry(w / 2 + 6, h - 37, 78, 27);

    connect(UpDown1, &UpDown::clicked, this, &NumberPairDialog::UpDown1Click);
    connect(UpDown2, &UpDown::clicked, this, &NumberPairDialog::UpDown2Click);
    // The lambda calls the virtual BitBtn1Click, so the subclass's action runs.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    selectTextOnEntry(this);
}

void NumberPairDialog::UpDown1Click() { Edit1->setText(IntToStr(UpDown1->position())); }
void NumberPairDialog::UpDown2Click() { Edit2->setText(IntToStr(UpDown2->position())); }

} // namespace ql
