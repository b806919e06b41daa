#include "ui/tools/PictureImport.h"

#include "platform/BitmapFile.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/Prompts.h"

namespace ql {

void importPictureAsText(TAppForm& form)
{
    FileDialogRequest request;
    request.filter = QStringLiteral("Bitmaps (*.bmp)");
    request.defaultSuffix = QStringLiteral("bmp");
    request.picturePreview = true;
    const std::optional<QString> path = form.prompts().openFileName(request);
    if (!path)
        return;
    PictureImport& state = form.pictureImport();
    state.palette.clear();
    state.PictureBitmap = readBitmapFile(*path); // the document stays as it is on failure

    // Converted on the worker, each row's percent in the caption.
    CommandRunner::ProgressText caption;
    caption.text = [](qint64 y, qint64 height) {
        return y >= height ? QString() : pictureProgressCaption(int(y), int(height)); // the end: put back
    };
    caption.show = [&form](const QString& text) { form.setCaption(text); };
    caption.restore = [&form, saved = form.caption()] { form.setCaption(saved); };
    const QString text = form.runner().computeShowing<QString>(
        caption, [&state](const Progress& rows) { return PictureAsText(state.PictureBitmap, state.palette, &rows); });

    // The symbols line up only in a fixed-pitch font; the stored font is left alone.
    EditorAdapter& editor = form.Memo1();
    QFont font = editor.font();
    font.setFamily(QStringLiteral("Fixedsys"));
    font.setStyleHint(QFont::TypeWriter);
    editor.setFont(font);
    form.setWordWrap(false);
    form.Memo1().setLinesText(text);
}

} // namespace ql
