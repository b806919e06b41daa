/*
 * Builds a fixed-size tool window of four labelled text columns: abbreviations, matching texts,
 * input and output. Editing either of the first two columns recounts both lists, updates the two
 * count labels and enables or disables the Transform button. Transform reads the first three
 * columns, runs TransformIds on the main window's command runner and writes the joined result into
 * the fourth column.
 */
#include "ui/tools/Transformer.h"
#include "core/IdTransform.h"
#include "core/LineList.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/StatisticsPages.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace ql {

TIDTrans::TIDTrans(TAppForm& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_main(&main)
{
    setObjectName(QStringLiteral("IDTrans"));
    // Qt deletes the window when it is closed, so the object lives only while the window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("IDTrans"));
    setFont(tahomaPixelFont(11));
    setFixedSize(650, 297);

    const char* captions[4] = {"Abbreviations:", "Matching Texts:", "Input:", "Output:"};
    // The lines are separated by "\r\n"; both lists start with four lines, one text per
    // abbreviation.
    const char* initial[4] = {"US\r\nEN\r\nTR\r\nFR", "United States\r\nEngland\r\nTurkey\r\nFrance", "", ""};
    for (int i = 0; i < 4; ++i) {
        // Columns are 160 pixels apart: x is 8, 168, 328 and 488, so the last 153-pixel column
        // ends at 641, inside the width of 650.
        const int x = 8 + i * 160;
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setGeometry(x, 6, 153, 16);
        auto* edit = new TextView(this);
        edit->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        edit->setGeometry(x, 22, 153, 233);
        m_memos[i] = new EditorAdapter(edit, this);
        m_memos[i]->setWordWrap(false);
        m_memos[i]->loadText(QString::fromLatin1(initial[i]));
    }
    // At creation the labels are as designed: the initial lists have four lines each.
    m_label5 = new QLabel(lineCountLabel(4), this);
    m_label6 = new QLabel(lineCountLabel(4), this);
    m_label5->setGeometry(8, 262, 153, 16);
    m_label6->setGeometry(168, 262, 153, 16);
    m_transform = new QPushButton(QStringLiteral("Transform"), this);
    m_transform->setGeometry(328, 262, 153, 25);

    // Only the abbreviation and text columns drive the counts and the button; edits to the input
    // column do not.
    connect(m_memos[0], &EditorAdapter::changed, this, &TIDTrans::Memo1Change);
    connect(m_memos[1], &EditorAdapter::changed, this, &TIDTrans::Memo1Change);
    connect(m_transform, &QPushButton::clicked, this, &TIDTrans::BitBtn1Click);

    centreOnScreen(this, size());
}

TIDTrans::~TIDTrans() = default;

void TIDTrans::Memo1Change()
{
    const qsizetype abbreviations = Memo1().rowCount();
    const qsizetype texts = Memo2().rowCount();
    m_label5->setText(lineCountLabel(abbreviations));
    m_label6->setText(lineCountLabel(texts));
    // The enabled state comes only from the two row counts, recomputed after each change.
    m_transform->setEnabled(idTransformPossible(abbreviations, texts));
}

void TIDTrans::BitBtn1Click()
{
    // While another run holds the runner, a click does nothing.
    if (!m_main || m_main->runner().busy())
        return;
    TAppForm& main = *m_main;
    // runGuarded ignores a cancel and shows an error box for any other Error or std::exception
    // thrown inside.
    main.runGuarded([&] {
        const ToolWindowRun run(main.runner(), this);
        // The three row sources are taken here, before the worker starts, and are called only
        // inside the worker lambda.
        const auto abbreviations = Memo1().rowsForWorker();
        const auto texts = Memo2().rowsForWorker();
        const auto input = Memo3().rowsForWorker();
        // Put together on the worker; a stopped run leaves the output as it was.
        const QString output = main.runner().compute<QString>([&](const Progress& progress) {
            return joinLines(TransformIds(abbreviations().toList(), texts().toList(), input().toList(), &progress));
        });
        // The output column is replaced only after compute returns, so a failing transform leaves
        // the old output in place.
        Memo4().clear();
        Memo4().setText(output);
    });
}
} // namespace ql
