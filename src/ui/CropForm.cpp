/*
 * Sets up the Filter Lines dialog as a NumberPairDialog. On OK it applies ClipLines to the
 * editor's whole text and writes the result back.
 */
#include "ui/CropForm.h"
#include "core/Error.h"
#include "core/Numbering.h"
#include "ui/EditorAdapter.h"
#include "ui/Prompts.h"

#include <QLineEdit>

namespace ql {

TCroplines::TCroplines(EditorAdapter& memo, Prompts& prompts, QWidget* parent)
    : NumberPairDialog({QStringLiteral("Filter Lines"), QSize(234, 146),
                        QStringLiteral("How many characters to filter?"),
                        QStringLiteral("In the beginning of all lines:"),
                        QStringLiteral("In the end of all lines:"), QStringLiteral("0"),
                        QStringLiteral("0"), 0, 100, 0, 0},
                       parent),
      m_memo(memo), m_prompts(prompts)
{
}

void TCroplines::BitBtn1Click()
{
    // "OK" reads the edits, not the arrows. A count that is no integer keeps the dialog open.
    try {
        // When the result carries no text, the editor is left as it was. When it carries text, it
        // goes in through setLinesText, which replaces the text only if it differs.
        const CommandResult result = ClipLines(m_memo.text(), Edit1->text(), Edit2->text());
        if (result.text)
            m_memo.setLinesText(*result.text);
    } catch (const Error& e) {
        m_prompts.errorBox(errorBoxText(e.text()));
        return;
    }
    accept();
}

} // namespace ql
