#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "views/ReadOutTip.h"

namespace vantor {
namespace {

class ReadOutTipTest : public ::testing::Test {
protected:
    ReadOutTipTest() {
        view.resize(300, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    bool waitShown() {
        return QTest::qWaitFor([this] { return tip.Shown(); }, 5000);
    }

    QWidget view;
    ReadOutTip tip{view};
};

TEST_F(ReadOutTipTest, ComesUpAfterARestBlackOnLightCyanBelowTheMouse) {
    const QPoint at = view.mapToGlobal(QPoint(50, 40));
    tip.Show(at, "Freezer  -18.5 C @10:29");
    EXPECT_FALSE(tip.Shown());  // not before the mouse has rested
    ASSERT_TRUE(waitShown());
    EXPECT_EQ(tip.Text(), QString("Freezer  -18.5 C @10:29"));
    const QLabel& label = tip.Label();
    // Below and right of the mouse; how far is the window system's placement.
    EXPECT_GT(label.pos().y(), at.y());
    EXPECT_GE(label.pos().x(), at.x());

    const QImage image = const_cast<QLabel&>(label).grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));      // the frame
    EXPECT_EQ(image.pixelColor(1, 1), QColor(127, 255, 255));  // the background
    int black = 0;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            black += image.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_GT(black, 0);  // the text, as many pixels as the machine's font takes
}

TEST_F(ReadOutTipTest, GoesOnAnEmptyTextOrWhenTheMouseLeavesAndComesBackAtOnce) {
    tip.Show(view.mapToGlobal(QPoint(10, 10)), "Chiller");
    ASSERT_TRUE(waitShown());
    tip.Show(view.mapToGlobal(QPoint(10, 10)), QString());
    EXPECT_FALSE(tip.Shown());

    // Shown again straight after: no second rest.
    tip.Show(view.mapToGlobal(QPoint(20, 10)), "Freezer");
    EXPECT_TRUE(tip.Shown());
    EXPECT_EQ(tip.Text(), QString("Freezer"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(tip.Shown());
}

// A view that is a scroll area is clicked and scrolled in its viewport; the mouse that
// leaves the viewport for the area's own scroll bar is still over the view.
TEST(ReadOutTipOnAScrollArea, GoesAtAClickOrTheWheelInTheViewportAndWhenTheMouseLeavesTheView) {
    QAbstractScrollArea view;
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ReadOutTip tip(view);
    QWidget* surface = view.viewport();
    const QPointF at(10, 10);
    const auto showTip = [&] {
        tip.Show(surface->mapToGlobal(QPoint(10, 10)), "Chiller");
        return QTest::qWaitFor([&] { return tip.Shown(); }, 5000);
    };

    ASSERT_TRUE(showTip());
    QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    EXPECT_FALSE(tip.Shown());

    ASSERT_TRUE(showTip());
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
    EXPECT_FALSE(tip.Shown());

    ASSERT_TRUE(showTip());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(surface, &leave);
    EXPECT_TRUE(tip.Shown());
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(tip.Shown());
}

TEST_F(ReadOutTipTest, AHideBeforeTheRestEndsKeepsItDown) {
    tip.Show(view.mapToGlobal(QPoint(10, 10)), "Chiller");
    tip.Hide();
    QTest::qWait(ReadOutTip::kWakeMs * 2);
    EXPECT_FALSE(tip.Shown());
}

}  // namespace
}  // namespace vantor
