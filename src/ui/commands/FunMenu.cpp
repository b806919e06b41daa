// The FUN menu.
#include "ui/commands/FunMenu.h"

#include "core/LineOrder.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/tools/KeyPressSimulator.h"
#include "ui/tools/PictureImport.h"
#include "ui/window/AppForm.h"

namespace ql::handler {

// Each of these three forwards to a tool function that does all the work.
void ImportPictureAsText1Click(TAppForm& form) { importPictureAsText(form); }

void Computerwillpresskeys1Click(TAppForm& form) { startComputerTyping(form); }

void KeyPressSimulator1Click(TAppForm& form) { toggleUserTyping(form); }

void RandomizeLines1Click(TAppForm& form)
{
    // Read from the editor at click time; the command itself gets only the text and a Progress.
    const qsizetype rows = form.Memo1().rowCount();
    RandomGenerator& random = form.random();
    // Randomize is called on the window's generator before every run.
    random.Randomize();
    // Captures the generator by reference, so it must stay alive until the runner has finished the
    // command.
    form.runner().runCommand([rows, &random](const QString& text, const Progress& progress) {
        return RandomizeLines(text, rows, random, &progress);
    });
}

} // namespace ql::handler
