// Shared test entry: a QApplication when widgets are linked in, so every test binary can
// create windows offscreen; a QGuiApplication when only fonts and painting are; a
// QCoreApplication otherwise.
#include <gtest/gtest.h>
#include <QtGlobal>
#if __has_include(<QApplication>) && defined(QT_WIDGETS_LIB)
#include <QApplication>
using TestApp = QApplication;
#elif __has_include(<QGuiApplication>) && defined(QT_GUI_LIB)
#include <QGuiApplication>
using TestApp = QGuiApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    TestApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
