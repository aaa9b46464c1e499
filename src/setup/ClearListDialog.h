#pragma once

#include <QDialog>
#include <optional>

class QRadioButton;

namespace vantor {

// How the transmitter list is cleared: only emptied on the page (it can be reloaded), or
// its file deleted for good.
enum class ClearListChoice : int {
    ForClarity = 0,
    Permanently = 1,
};

// "Clear List of Sensors": the way the list is cleared; clearing for clarity is offered
// first.
class ClearListDialog : public QDialog {
    Q_OBJECT

public:
    explicit ClearListDialog(QWidget* parent);

    ClearListChoice choice() const;
    void choose(ClearListChoice choice);

private:
    QRadioButton* clarity_ = nullptr;
    QRadioButton* permanently_ = nullptr;
};

// Runs the dialog; the choice, or nothing when cancelled.
std::optional<ClearListChoice> AskClearList(QWidget* parent);

}  // namespace vantor
