#include "app/C3WaySplitterFrame.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CMonitorApp.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "views/ChartPane.h"

namespace vantor {

C3WaySplitterFrame::C3WaySplitterFrame(CMonitorApp& app, std::unique_ptr<Logdata> doc,
                                       QWidget* parent)
    : QWidget(parent), app_(app), doc_(std::move(doc)) {
    setWindowTitle(QString::fromStdString(latin1ToUtf8(doc_->title)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    columns_ = new QSplitter(Qt::Horizontal, this);
    rightColumn_ = new QSplitter(Qt::Vertical, columns_);
    chart_ = new ChartPane(*doc_, columns_);
    columns_->insertWidget(0, chart_);
    listing_ = new QLabel(QStringLiteral("listing"), rightColumn_);
    now_ = new QLabel(QStringLiteral("current readings"), rightColumn_);
    layout->addWidget(columns_);
    app_.documents.push_front(doc_.get());
    applyShares(50, 100);
}

C3WaySplitterFrame::~C3WaySplitterFrame() {
    std::erase(app_.documents, doc_.get());
}

// Each pane keeps at least one pixel, so that a share of 0 or 100 still leaves the
// splitter handles where the user can drag them.
void C3WaySplitterFrame::applyShares(int listingWidthPercent, int listingHeightPercent) {
    const int width = std::max(columns_->width(), 2);
    const int right = std::clamp(width * listingWidthPercent / 100, 1, width - 1);
    columns_->setSizes({width - right, right});
    const int height = std::max(rightColumn_->height(), 2);
    const int upper = std::clamp(height * listingHeightPercent / 100, 1, height - 1);
    rightColumn_->setSizes({upper, height - upper});
}

}  // namespace vantor
