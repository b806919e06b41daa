#pragma once
// The font dialog of Options > Change Font...: family, style, size, the effects strike-out and
// underline, and a text colour. It opens on the font the editor shows (the family and size the
// editor's font resolves to), and what the user leaves alone is given back exactly as it came
// in, so OK without a change changes nothing.
#include "ui/window/Prompts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

namespace ql {

// The size in points a font is shown at: its point size, or for a font given in pixels the
// points that height comes to on this screen (12 pixels at 96 dpi: 9).
int shownPointSize(const QFont& font);

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const FontChoice& initial, QWidget* parent = nullptr);

    // The font and colour as the dialog now stands.
    FontChoice choice() const;

    QFontComboBox* familyBox() const { return m_family; }
    QComboBox* styleBox() const { return m_style; }
    QComboBox* sizeBox() const { return m_size; }
    QCheckBox* strikeOutBox() const { return m_strikeOut; }
    QCheckBox* underlineBox() const { return m_underline; }
    QComboBox* colourBox() const { return m_colour; }
    QLabel* sample() const { return m_sample; }

private:
    void colourChosen(int index);
    void updateSample();

    FontChoice m_initial;
    QString m_shownFamily;
    QString m_shownSize;
    QColor m_colourValue;
    bool m_colourPicked = false;
    bool m_ready = false;
    QFontComboBox* m_family;
    QComboBox* m_style;
    QComboBox* m_size;
    QCheckBox* m_strikeOut;
    QCheckBox* m_underline;
    QComboBox* m_colour;
    QLabel* m_sample;
};

} // namespace ql
