/*
 * Checks that DocumentSignals turns a Logdata's notices into Qt signals: hints to the views arrive
 * as changed, a change of the modified flag as modifiedChanged, and a move of the shown records as
 * shownRecordsMoved. The fixture builds the document on a fixed clock and a recording user, then
 * the signals object on that document. The other tests cover a receiver deleted while the views
 * are being told, and the signals object going out of scope before the document does.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "views/DocumentSignals.h"

namespace vantor {
namespace {

class DocumentSignalsTest : public ::testing::Test {
protected:
    // Members are built in this order, so the document exists before the signals object that takes
    // it.
    FixedClock clock{1'700'000'000};
    RecordingUser user;
    Logdata doc{clock, user};
    DocumentSignals notices{doc};
    std::vector<std::string> seen;
};

TEST_F(DocumentSignalsTest, TheDocumentsNoticesArriveAsSignals) {
    QObject receiver;
    QObject::connect(&notices, &DocumentSignals::changed, &receiver, [this](const Hint& h) {
        seen.push_back("hint " + std::to_string(static_cast<int>(h.kind)) + " " +
                       std::to_string(h.value1) + " " + std::to_string(h.value2));
    });
    QObject::connect(&notices, &DocumentSignals::modifiedChanged, &receiver,
                     [this](bool on) { seen.push_back(on ? "modified" : "unmodified"); });
    QObject::connect(&notices, &DocumentSignals::shownRecordsMoved, &receiver,
                     [this] { seen.push_back("moved"); });
    doc.UpdateAllViews(Hint{HintKind::BringRecord, 58, 1});
    doc.UpdateAllViews();
    doc.SetModifiedFlag();
    doc.SetModifiedFlag();  // no change: no signal
    doc.ShownRecordsMoved();
    doc.SetModifiedFlag(false);
    // UpdateAllViews with no hint arrives as kind 0 with both values 0. BringRecord arrives as
    // kind 8 with its values 58 and 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"hint 8 58 1", "hint 0 0 0", "modified", "moved",
                                              "unmodified"}));
    EXPECT_EQ(&notices.document(), &doc);
}

// A frame that closes while its document's views are told takes its views with it:
// a view deleted by one told before it is not told.
TEST_F(DocumentSignalsTest, AViewDeletedWhileTheViewsAreToldIsNotTold) {
    auto graph = std::make_unique<QObject>();
    auto listing = std::make_unique<QObject>();
    QObject::connect(&notices, &DocumentSignals::changed, graph.get(), [&](const Hint&) {
        seen.push_back("graph");
        // Resetting listing deletes the context object of the second connection, which Qt then
        // disconnects. So both updates record only the graph.
        listing.reset();
    });
    QObject::connect(&notices, &DocumentSignals::changed, listing.get(),
                     [&](const Hint&) { seen.push_back("listing"); });
    doc.UpdateAllViews();
    doc.UpdateAllViews();
    EXPECT_EQ(seen, (std::vector<std::string>{"graph", "graph"}));
}

// Gone, the signals leave the document: its notices reach nothing of them.
TEST(DocumentSignalsLifetime, GoneTheyNoLongerObserveTheDocument) {
    FixedClock clock{1'700'000'000};
    RecordingUser user;
    Logdata doc{clock, user};
    int told = 0;
    {
        DocumentSignals notices(doc);
        QObject::connect(&notices, &DocumentSignals::changed, [&told](const Hint&) { ++told; });
        QObject::connect(&notices, &DocumentSignals::modifiedChanged, [&told](bool) { ++told; });
        // One call reaches the one connected hint slot. After the block, neither the hint nor the
        // modified change reaches anything.
        doc.UpdateAllViews();
        EXPECT_EQ(told, 1);
    }
    doc.UpdateAllViews();
    doc.SetModifiedFlag();
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace vantor
