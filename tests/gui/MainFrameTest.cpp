#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QSplitter>

#include "app/C3WaySplitterFrame.h"
#include "gui/GuiFixture.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor {
namespace {

using test::GuiFixture;

class MainFrame : public GuiFixture {
protected:
    // A recording of two channels and five records saved into the temporary folder.
    std::string writeRecording() {
        Logdata doc(clock, user);
        doc.ResetData();
        for (int ch = 0; ch < 2; ++ch) {
            doc.unit.AddChannel(std::make_unique<Sensor>(&doc.unit, ch, 0x0A0B0C00u + ch, 1, 80, 0, 10));
        }
        doc.Rewind();
        for (int r = 0; r < 5; ++r) {
            for (int ch = 0; ch < 2; ++ch) doc.AppendCode(static_cast<ReadingCode>(1200 + r + ch));
        }
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(1'700'000'000, 60, 60);
        const std::string path = dir.filePath("cold.vtd").toStdString();
        EXPECT_TRUE(saveDocumentFile(doc, path));
        return path;
    }
};

TEST_F(MainFrame, OpensARecordingInAFrameOfThreePanes) {
    ASSERT_TRUE(frame->OpenDocument(writeRecording()));
    C3WaySplitterFrame* docFrame = frame->activeFrame();
    ASSERT_NE(docFrame, nullptr);
    EXPECT_EQ(docFrame->document().recordCount, 5);
    EXPECT_EQ(app.documents.size(), 1u);
    EXPECT_EQ(docFrame->columns()->count(), 2);
    EXPECT_EQ(docFrame->rightColumn()->count(), 2);
    frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.documents.empty());
}

TEST_F(MainFrame, AFileThatCannotBeReadIsReportedAndOpensNothing) {
    EXPECT_FALSE(frame->OpenDocument(dir.filePath("missing.vtd").toStdString()));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("missing.vtd"), std::string::npos);
    EXPECT_EQ(frame->activeFrame(), nullptr);
}

}  // namespace
}  // namespace vantor
