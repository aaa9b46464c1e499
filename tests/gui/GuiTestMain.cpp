#include <gtest/gtest.h>

#include <QApplication>

// One QApplication for every test of the window; the offscreen platform unless the
// environment names another (the Xvfb run uses the X11 one).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
