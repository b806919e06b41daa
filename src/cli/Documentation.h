#pragma once
// Texts made from the command registry, so that the help, the manual page and the shell
// completion always list the same commands.
#include <QString>

namespace ql::cli {

QString versionText();          // "quillory-text 2.2" and a line break
QString helpText();             // --help
QString manualPage();           // --man: the quillory-text(1) page in man(7) markup
QString bashCompletionScript(); // --bash-completion

} // namespace ql::cli
