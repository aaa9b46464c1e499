#pragma once

#include <memory>

#include <QSplitter>
#include <QWidget>

namespace vantor {

class CMonitorApp;
class Logdata;

// The frame of one recording: the graph on the left; on the right the listing above
// the current readings. It owns its document for as long as it is open.
class C3WaySplitterFrame : public QWidget {
    Q_OBJECT

public:
    C3WaySplitterFrame(CMonitorApp& app, std::unique_ptr<Logdata> doc, QWidget* parent = nullptr);
    ~C3WaySplitterFrame() override;

    Logdata& document() { return *doc_; }

    // Layout modes: 0 half and half, 1 all listing, 2 all current readings, 3 all graph.
    int layoutMode() const { return layoutMode_; }
    // Applies the column and row shares ("Lwidth", "LHeight", percent).
    void applyShares(int listingWidthPercent, int listingHeightPercent);

    QWidget* chartPane() const { return chart_; }
    QWidget* listingPane() const { return listing_; }
    QWidget* nowPane() const { return now_; }
    QSplitter* columns() const { return columns_; }
    QSplitter* rightColumn() const { return rightColumn_; }

private:
    CMonitorApp& app_;
    std::unique_ptr<Logdata> doc_;
    int layoutMode_ = 0;
    QSplitter* columns_ = nullptr;
    QSplitter* rightColumn_ = nullptr;
    QWidget* chart_ = nullptr;
    QWidget* listing_ = nullptr;
    QWidget* now_ = nullptr;
};

}  // namespace vantor
