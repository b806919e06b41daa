/*
 * Registers picture-as-text, which reads the BMP file named by its one argument and writes a text
 * rendering of it as the output; the document stays unchanged, and Input::None keeps standard
 * input unread.
 */
#include "cli/CliCommand.h"
#include "core/PictureText.h"
#include "platform/BitmapFile.h"

namespace ql::cli {
namespace {

CommandResult runPictureAsText(Invocation& inv)
{
    const QString path = inv.takeArgument(QStringLiteral("FILE.bmp"));
    inv.expectNoMoreArguments();
    PixelGrid picture = readBitmapFile(path);
    PicturePalette palette;
    // The rendering goes to inv.output, not into the document, which is why the result is
    // unchanged().
    inv.output = PictureAsText(picture, palette, inv.progress);
    return CommandResult::unchanged();
}

const CliRegistration registration{
    {QStringLiteral("picture-as-text"), QStringLiteral("FILE.bmp"),
     QStringLiteral("Write the picture as text: one symbol per grey level, in the order the greys "
                    "are met, for every second row (standard input is not read)"),
     runPictureAsText, CliCommand::Input::None},
};

} // namespace
} // namespace ql::cli
