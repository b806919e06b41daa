/*
 * Builds a font and colour dialog from a FontChoice and gives back a FontChoice that changes only
 * what the user touched. The constructor fills each widget from the initial font and records the
 * family and size text the boxes opened on. It then connects every widget to updateSample, which
 * rebuilds the choice and shows it on the sample label. choice() compares each widget with its
 * opening state and applies only the differences to a copy of the initial font. A property nobody
 * changed therefore keeps its exact value, such as a size given in pixels. m_ready keeps the two
 * slots idle until every widget exists.
 */
#include "ui/tools/FontDialog.h"

#include "core/SettingValues.h"
#include "ui/window/ColourValues.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ql {

namespace {

// The named colours the list starts with, in the usual order of a font dialog.
const QRgb kNamedColours[] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The preset sizes; any whole number from 1 to 999 can also be typed, through the validator set
// below.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

enum StyleIndex { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

// Bold counts 2 and italic 1, so the sum is the matching list row: a bold italic font gives 2 + 1
// = 3, "Bold Italic".
int styleIndex(const QFont& f) { return (f.bold() ? Bold : Regular) + (f.italic() ? Italic : Regular); }

QIcon swatch(const QColor& c)
{
    QPixmap p(16, 12);
    p.fill(c);
    return QIcon(p);
}

// "Red" for clRed: the settings file's name without its prefix.
QString colourName(const QColor& c) { return colourToText(plainColourValue(c)).mid(2); }

// Item data slot holding each colour; the "Other..." row has none, which is how colourChosen
// recognises it.
const int kColourRole = Qt::UserRole;

} // namespace

int shownPointSize(const QFont& font)
{
    // pointSize() is -1 for a font set in pixels, so the points are taken from the font as
    // resolved and rounded.
    return font.pointSize() > 0 ? font.pointSize() : qRound(QFontInfo(font).pointSizeF());
}

FontDialog::FontDialog(const FontChoice& initial, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_colourValue(initial.colour)
{
    setWindowTitle(QStringLiteral("Font"));
    // QFontInfo gives the family actually matched, so the family box opens on an installed font
    // even when the requested one is missing.
    const QFontInfo shown(initial.font);

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("FontFamily"));
    m_family->setCurrentFont(QFont(shown.family()));
    // Read back from the box, so choice() compares like with like and an untouched box never
    // counts as a family change.
    m_shownFamily = m_family->currentFont().family();

    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("FontStyle"));
    m_style->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                       QStringLiteral("Bold Italic")});
    m_style->setCurrentIndex(styleIndex(initial.font));

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("FontSize"));
    m_size->setEditable(true);
    m_size->setValidator(new QIntValidator(1, 999, m_size));
    for (int s : kSizes)
        m_size->addItem(QString::number(s));
    // Kept as text: choice() compares the box's text with this, so a pixel-sized font that opened
    // as, say, "9" keeps its pixel size unless the text changes.
    m_shownSize = QString::number(shownPointSize(initial.font));
    m_size->setCurrentText(m_shownSize);

    m_strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), this);
    m_strikeOut->setChecked(initial.font.strikeOut());
    m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
    m_underline->setChecked(initial.font.underline());

    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("FontColour"));
    // Row of the named colour equal to the initial one by RGB; for example, (128, 0, 0) selects
    // row 1.
    int current = -1;
    for (QRgb rgb : kNamedColours) {
        const QColor c(rgb);
        if (c.rgb() == initial.colour.rgb())
            current = m_colour->count();
        m_colour->addItem(swatch(c), colourName(c), c);
    }
    // No named colour matched: a "Custom" row holding the initial colour is added at row 16, ahead
    // of "Other...".
    if (current < 0) {
        current = m_colour->count();
        m_colour->addItem(swatch(initial.colour), QStringLiteral("Custom"), initial.colour);
    }
    // Added without data, which colourChosen takes as a request to open the colour picker.
    m_colour->addItem(QStringLiteral("Other..."));
    m_colour->setCurrentIndex(current);

    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_sample->setObjectName(QStringLiteral("FontSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(200, 60);
    m_sample->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Font:"), m_family);
    fields->addRow(QStringLiteral("Font st&yle:"), m_style);
    fields->addRow(QStringLiteral("&Size:"), m_size);
    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto* effectsLayout = new QFormLayout(effects);
    effectsLayout->addRow(m_strikeOut);
    effectsLayout->addRow(m_underline);
    effectsLayout->addRow(QStringLiteral("&Color:"), m_colour);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(effects);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_family, &QFontComboBox::currentFontChanged, this, &FontDialog::updateSample);
    connect(m_style, &QComboBox::currentIndexChanged, this, &FontDialog::updateSample);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::updateSample);
    connect(m_strikeOut, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(m_underline, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(m_colour, &QComboBox::currentIndexChanged, this, &FontDialog::colourChosen);
    // Set only now, because both slots read every widget, and colourChosen would otherwise react
    // to the setup calls above.
    m_ready = true;
    updateSample();
}

void FontDialog::colourChosen(int index)
{
    if (!m_ready)
        return;
    QVariant data = m_colour->itemData(index, kColourRole);
    if (!data.isValid()) {
        // "Other...": any colour; cancelling keeps the one chosen before.
        const QColor other = QColorDialog::getColor(m_colourValue, this);
        // Blocks the index changes below from calling colourChosen again while it is still
        // running.
        const QSignalBlocker block(m_colour);
        if (!other.isValid()) {
            // A cancelled picker reselects the row of the colour chosen before and returns before
            // m_colourPicked is set.
            m_colour->setCurrentIndex(m_colour->findData(m_colourValue, kColourRole));
            return;
        }
        int at = m_colour->findData(other, kColourRole);
        if (at < 0) {
            // Inserted at the index "Other..." has, which pushes "Other..." down and keeps it
            // last: with 17 rows it is at 16, and afterwards at 17.
            at = m_colour->count() - 1;
            m_colour->insertItem(at, swatch(other), QStringLiteral("Custom"), other);
        }
        m_colour->setCurrentIndex(at);
        data = other;
    }
    m_colourValue = data.value<QColor>();
    // Once any colour row is chosen, choice() reports the colour as picked even when it equals the
    // initial one.
    m_colourPicked = true;
    updateSample();
}

FontChoice FontDialog::choice() const
{
    // Start from the font as it came in and change only what the user changed.
    FontChoice c = m_initial;
    QFont& f = c.font;
    const QString family = m_family->currentFont().family();
    if (family != m_shownFamily) {
        f.setFamily(family);
        // setFamilies replaces any fallback list and the style hint is reset, so neither can steer
        // matching away from the family just chosen.
        f.setFamilies({family});
        f.setStyleHint(QFont::AnyStyle);
    }
    const QString size = m_size->currentText().trimmed();
    if (size != m_shownSize) {
        bool ok = false;
        const int points = size.toInt(&ok);
        // An empty, non-numeric or zero size text leaves the original size in place.
        if (ok && points > 0)
            f.setPointSize(points);
    }
    const int style = m_style->currentIndex();
    // The style rows are applied only when the row differs from the opening one; for example,
    // choosing Bold on an italic font sets bold and clears italic.
    if (style != styleIndex(m_initial.font)) {
        f.setBold(style == Bold || style == BoldItalic);
        f.setItalic(style == Italic || style == BoldItalic);
    }
    if (m_strikeOut->isChecked() != m_initial.font.strikeOut())
        f.setStrikeOut(m_strikeOut->isChecked());
    if (m_underline->isChecked() != m_initial.font.underline())
        f.setUnderline(m_underline->isChecked());
    if (m_colourPicked) {
        c.colour = m_colourValue;
        c.colourPicked = true;
    }
    return c;
}

void FontDialog::updateSample()
{
    if (!m_ready)
        return;
    // The sample uses choice(), so the preview shows the same font OK returns; the colour goes in
    // as the label's text colour.
    const FontChoice c = choice();
    m_sample->setFont(c.font);
    QPalette p = m_sample->palette();
    p.setColor(QPalette::WindowText, m_colourValue);
    m_sample->setPalette(p);
}

} // namespace ql
