#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

class QLabel;
class QWidget;

namespace vantor {

// The tool tip in which the graph, the listing and the current readings read out what
// lies under the mouse: black on light cyan, up a quarter second after the mouse came
// to rest, straight away when one was up a moment ago, and gone after ten seconds, when
// the mouse leaves the view, or at a click or a turn of the wheel in it (in the
// viewport of a view that is a scroll area).
class ReadOutTip : public QObject {
public:
    static constexpr int kWakeMs = 250;
    static constexpr int kReshowMs = 100;
    static constexpr int kExpireMs = 10'000;

    explicit ReadOutTip(QWidget& view);

    // Shows `text` near the global position `at`; an empty text hides the tip.
    void Show(QPoint at, const QString& text);
    void Hide();

    bool Shown() const;
    QString Text() const;
    // The tip's own window, for a look at what the user sees.
    const QLabel& Label() const { return *label_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNow();

    QLabel* label_;                // a window of its own, owned by the view
    QWidget* viewport_ = nullptr;  // of a view that is a scroll area
    QPoint at_;
    QTimer wake_;
    QTimer expire_;
    QElapsedTimer sinceHidden_;
};

}  // namespace vantor
