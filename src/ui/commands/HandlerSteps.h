#pragma once
// Steps that handlers of more than one menu take.
#include "core/CommandResult.h"
#include "core/CombineLines.h"

#include <QStringView>

namespace ql {

class Progress;
class TAppForm;

// A command on the whole document that reports progress, run through the window's runner.
using DocumentCommand = CommandResult (*)(QStringView document, const Progress* progress);
void runDocumentCommand(TAppForm& form, DocumentCommand command);

// Opens the one-text dialog (Combine Lines, Beginning / End of All Lines) in mode.
void showSeparate(TAppForm& form, SeparateMode mode);

} // namespace ql
