#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "setup/LimitsPage.h"

class QCheckBox;

namespace vantor {

class Sensor;

// The y scale of a graph in graph values (hundredths of the channel's unit), and
// whether it is chosen automatically.
struct GraphScale {
    int maxScaled;
    int minScaled;
    bool autoScale;
};

// "Graph Scaling": edits the top and bottom of the y scale on a thermometer in tenths.
// `automatic` switches the graph to automatic scaling, recomputes and returns the
// scale found; it runs at once when "Automatic" is pressed. Returns the scale chosen
// on OK, nothing on Cancel.
std::optional<GraphScale> RunGraphScalingDialog(QWidget* parent, const Sensor& scaleSensor, GraphScale current,
                                                const std::function<GraphScale()>& automatic);

// The limits page of the dialog: tenths, typed values taken as they are, and every
// redraw reported to the dialog.
class GraphScalingPage : public LimitsPage {
    Q_OBJECT

public:
    using LimitsPage::LimitsPage;
    std::function<void()> onRedrawn;

protected:
    void OnLimitsRedrawn() override {
        if (onRedrawn) onRedrawn();
    }
};

class GraphScalingDialog : public QDialog {
    Q_OBJECT

public:
    GraphScalingDialog(QWidget* parent, const Sensor& scaleSensor, GraphScale current,
                       std::function<GraphScale()> automatic);

    GraphScalingPage* page() const { return page_; }
    QCheckBox* automaticCheck() const { return automatic_; }
    // The scale the dialog stands at: the values shown x 10 and the check's state.
    GraphScale scale() const;
    // "Automatic" pressed: the graph rescales itself and the dialog shows the result.
    void pressAutomatic();

    void accept() override;

private:
    void load(int maxScaled, int minScaled);

    GraphScalingPage* page_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    std::function<GraphScale()> automaticScale_;
};

}  // namespace vantor
