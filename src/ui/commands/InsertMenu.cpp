// The INSERT menu: the Date submenu, numbers and text at the lines' ends.
#include "ui/commands/InsertMenu.h"

#include "core/DateInsertion.h"
#include "core/Numbering.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/DateClock.h"
#include "ui/commands/HandlerSteps.h"
#include "ui/tools/NumbersForm.h"
#include "ui/window/AppForm.h"

#include <QAction>

namespace ql {

namespace {

const char* const kDateItems[kDateFormCount] = {"N8", "N9", "N10", "N11", "N12", "N13"};

void insertDate(TAppForm& f, int form)
{
    // The moment is taken anew: it may differ from the one the caption shows.
    const QString line = DateText(form, f.locale(), f.dateClock().now());
    EditorAdapter& memo = f.Memo1();
    f.runner().runCommand([line](const QString&, const Progress&) { return CommandResult::replaced(line); },
                          [&memo](const CommandResult& r) { memo.addLine(*r.text); });
}

} // namespace

namespace handler {

// The Date submenu shows, as its items' captions, what each would insert now.
void AddDate1Click(TAppForm& form)
{
    const auto texts = DateTexts(form.locale(), form.dateClock().now());
    for (int i = 0; i < kDateFormCount; ++i) {
        if (QAction* item = form.menuAction(QString::fromLatin1(kDateItems[i])))
            item->setText(texts[size_t(i)]);
    }
}

void N8Click(TAppForm& form) { insertDate(form, 1); }
void N9Click(TAppForm& form) { insertDate(form, 2); }
void N10Click(TAppForm& form) { insertDate(form, 3); }
void N11Click(TAppForm& form) { insertDate(form, 4); }
void N12Click(TAppForm& form) { insertDate(form, 5); }
void N13Click(TAppForm& form) { insertDate(form, 6); }

void oExistingLines1Click(TAppForm& form) { runDocumentCommand(form, NumberLines); }

void InsertNumbers1Click(TAppForm& form)
{
    TNumberform dialog(form.runner(), &form);
    dialog.exec();
}

void oBeginningOfLines1Click(TAppForm& form) { showSeparate(form, SeparateMode::InsertBeginning); }

void oEndOfLines1Click(TAppForm& form) { showSeparate(form, SeparateMode::InsertEnd); }

} // namespace handler

} // namespace ql
