#pragma once

#include <QWidget>

#include "base/User.h"

namespace vantor {

// Messages and questions as message boxes over the main window.
class QtUser final : public User {
public:
    explicit QtUser(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(std::string_view text) override;
    bool askYesNo(std::string_view question) override;
    bool askRetryCancel(std::string_view question) override;

private:
    QWidget* parent_;
};

}  // namespace vantor
