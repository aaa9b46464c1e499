#include <gtest/gtest.h>

#include <QCoreApplication>

// The tests that talk to services on the session bus. They are run under a private
// bus of their own (dbus-run-session), on which each test puts the stand-in service it
// needs; the replies come through this event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
