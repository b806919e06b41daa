// The FUN menu.
#include "core/LineOrder.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/Handlers.h"
#include "ui/tools/KeyPressSimulator.h"
#include "ui/tools/PictureImport.h"
#include "ui/window/AppForm.h"

namespace ql {
namespace {

// Binds each FUN item to its code; the first three entries pass the tool functions as they are.
const HandlerRegistration handlers[] = {
    {handler::ImportPictureAsText1Click, importPictureAsText},
    {handler::Computerwillpresskeys1Click, startComputerTyping},
    {handler::KeyPressSimulator1Click, toggleUserTyping},
    {handler::RandomizeLines1Click,
     [](TAppForm& form) {
         // The row count is taken from the editor when the item is clicked, not from the text the
         // command later receives.
         const qsizetype rows = form.Memo1().rowCount();
         RandomGenerator& random = form.random();
         random.Randomize();
         // The generator is held by reference, so the form that owns it must outlive the run.
         form.runner().runCommand([rows, &random](const QString& text, const Progress& progress) {
             return RandomizeLines(text, rows, random, &progress);
         });
     }},
};

} // namespace
} // namespace ql
