/*
 * Drives the main window's Import Picture as Text item with bitmaps that Qt writes into the
 * fixture's temporary folder, picking each file through the scripted prompts queue. A good bitmap
 * replaces the document with one digit per pixel while the caption shows progress, and switches
 * the editor to an unwrapped Fixedsys view. A bad, missing or cut-short file only raises an error
 * and leaves the document and caption as they were. One test also builds the real file dialog from
 * the recorded request to check its picture preview.
 */
#include "support/TestFiles.h"
#include "support/QtPrinters.h"
#include "MainWindowFixture.h"
#include "ui/window/AppForm.h"
#include "ui/window/DialogPrompts.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/commands/FunMenu.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// A real BMP file written by Qt: rows top first, colours as (r, g, b).
QString writeBmp(const QString& path, const std::vector<std::vector<QRgb>>& rows)
{
    // The width comes from the first row, so rows must be non-empty and all of that length; each
    // pixel is set to the given colour, so a test knows which digit it should turn into.
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[size_t(y)][size_t(x)]);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// settings.ini is read from the fixture's temporary folder, the folder the test window was made
// with.
QString settingsText(const MainWindowFixture& m)
{
    return QString::fromLatin1(readBytes(m.path("settings.ini")));
}

} // namespace

TEST(PictureImport, ABitmapBecomesTheDocument)
{
    MainWindowFixture m;
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const QString bmp = writeBmp(m.path("p.bmp"), {{white, red, blue, qRgb(0, 1, 99)},
                                                    {red, red, red, red},
                                                    {blue, white, qRgb(0, 127, 0), white},
                                                    {red, red, red, red}});
    m.form->Memo1().setText(QStringLiteral("old document"));
    m.form->setWordWrap(true);
    ASSERT_TRUE(m.form->isChecked(QStringLiteral("Wordwrap1")));
    const QString captionBefore = m.form->caption();
    QStringList captions;
    QObject::connect(m.form.get(), &QWidget::windowTitleChanged,
                     [&](const QString& t) { captions << t; });

    // The queued name answers the open dialog; trigger fails the test if the menu item is missing
    // or disabled.
    m.prompts.fileNames.push_back(bmp);
    m.trigger("ImportPictureAsText1");

    EXPECT_TRUE(m.prompts.errors().isEmpty());
    const FileDialogRequest& request = m.prompts.calls.at(0).request;
    EXPECT_EQ(request.filter, QStringLiteral("Bitmaps (*.bmp)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("bmp"));
    // white 0, red (76) 1, blue (26) 2, (0, 1, 99) (11) 3; (0, 127, 0) is 76 like red.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("0123\r\n2010\r\n"));
    // One progress caption per pixel row, 0% to 75% in quarter steps for four rows, then the old
    // caption is restored.
    EXPECT_EQ(captions, (QStringList{"0%", "25%", "50%", "75%", captionBefore}));
    EXPECT_EQ(m.form->caption(), captionBefore);
    EXPECT_EQ(m.editor()->font().family(), QStringLiteral("Fixedsys"));
    // Word wrap is switched off and saved, while the Fixedsys font is applied to the view only.
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("Wordwrap1")));
    const QString settings = settingsText(m);
    EXPECT_TRUE(settings.contains(QStringLiteral("WordWrap=False"))) << settings.toStdString();
    EXPECT_FALSE(settings.contains(QStringLiteral("Fixedsys"))) << settings.toStdString(); // font not stored
    // The imported text counts as an unsaved change.
    EXPECT_TRUE(m.form->modified());
}

TEST(PictureImport, FailuresLeaveTheDocument)
{
    MainWindowFixture m;
    writeBytes(m.path("bad.bmp"), "BM but nothing like a picture");
    m.form->Memo1().setText(QStringLiteral("keep me"));
    const QString caption = m.form->caption();

    // Three imports in turn: a file that starts with BM but holds no valid picture, a name with no
    // file, and a cancelled dialog, which raises no error; hence two errors.
    m.prompts.fileNames.push_back(m.path("bad.bmp"));
    m.trigger("ImportPictureAsText1");
    m.prompts.fileNames.push_back(m.path("missing.bmp"));
    m.trigger("ImportPictureAsText1");
    m.prompts.fileNames.push_back(std::nullopt); // cancelled
    m.trigger("ImportPictureAsText1");

    ASSERT_EQ(m.prompts.errors().size(), 2);
    EXPECT_EQ(m.prompts.errors()[0], QStringLiteral("Bitmap image is not valid."));
    EXPECT_TRUE(m.prompts.errors()[1].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(m.path("missing.bmp"))));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("keep me"));
    EXPECT_EQ(m.form->caption(), caption);
}

TEST(PictureImport, TheOpenDialogShowsAPreviewOfThePicture)
{
    MainWindowFixture m;
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QString bmp = writeBmp(m.path("p.bmp"), {{red, blue}, {blue, red}});
    writeBytes(m.path("notes.txt"), "not a picture");

    m.prompts.fileNames.push_back(bmp);
    // runHandler calls the handler without the menu; the scripted prompts record which file dialog
    // was asked for.
    EXPECT_TRUE(m.form->runHandler(ql::handler::ImportPictureAsText1Click));
    ASSERT_EQ(m.prompts.calls.size(), 1u);
    EXPECT_TRUE(m.prompts.calls[0].request.picturePreview);

    // The real dialog asked for that request: a preview beside the list follows the cursor.
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, m.prompts.calls[0].request, false);
    auto* preview = dialog->findChild<QLabel*>(QStringLiteral("PicturePreview"));
    ASSERT_NE(preview, nullptr);
    dialog->show();
    EXPECT_TRUE(preview->isVisible());
    // Emitting currentChanged by hand stands in for moving the cursor in the list; the 2-by-2
    // picture is shown at its own size, pixel for pixel.
    emit dialog->currentChanged(bmp);
    const QImage shown = preview->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(2, 2));
    EXPECT_EQ(shown.pixel(0, 0), red);
    EXPECT_EQ(shown.pixel(1, 0), blue);
    // A file that is not a bitmap clears the preview.
    emit dialog->currentChanged(m.path("notes.txt"));
    EXPECT_TRUE(preview->pixmap().isNull());
    // A bitmap cut short shows nothing rather than pixels that are not in the file.
    emit dialog->currentChanged(bmp);
    ASSERT_FALSE(preview->pixmap().isNull());
    QFile cut(bmp);
    // Cutting 5 bytes off the end leaves the header promising more pixel data than the file holds.
    ASSERT_TRUE(cut.resize(cut.size() - 5));
    emit dialog->currentChanged(bmp);
    EXPECT_TRUE(preview->pixmap().isNull());

    // Without the request, a file dialog has no preview.
    FileDialogRequest plain;
    EXPECT_EQ(makeFileDialog(nullptr, plain, false)->findChild<QLabel*>(QStringLiteral("PicturePreview")), nullptr);
}

TEST(PictureImport, ACutShortBitmapLeavesTheDocument)
{
    MainWindowFixture m;
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    const QString bmp = writeBmp(m.path("cut.bmp"), {{white, red, red, white}, {red, red, red, red}, {white, white, red, red}});
    QFile f(bmp);
    ASSERT_TRUE(f.resize(f.size() - 5)); // the top row's last pixels are gone
    m.form->Memo1().setText(QStringLiteral("keep me"));

    m.prompts.fileNames.push_back(bmp);
    m.trigger("ImportPictureAsText1");

    // Exactly one error, the same as for a file that is no bitmap at all, and the document is not
    // partly replaced.
    EXPECT_EQ(m.prompts.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("keep me"));
}
