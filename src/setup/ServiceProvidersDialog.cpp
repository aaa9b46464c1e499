/*
 * Builds one push button per entry of ServiceProviders(), boxed by message protocol. The pressed
 * button closes the dialog with its number, protocol and recipient prefix as the choice. Choose
 * runs the dialog modally and yields nothing on Cancel.
 */
#include "setup/ServiceProvidersDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "monitoring/paging/ServiceProviders.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// A value outside the three named services gets the ASCII title.
int groupTitle(MessageService service) {
    switch (service) {
        case MessageService::Ascii:
            return str::ServiceGroupAscii;
        case MessageService::Tap:
            return str::ServiceGroupTap;
        case MessageService::Ucp:
            return str::ServiceGroupUcp;
    }
    return str::ServiceGroupAscii;
}

}  // namespace

ServiceProvidersDialog::ServiceProvidersDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtString(str::ServiceProvidersTitle));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* group = nullptr;
    QHBoxLayout* row = nullptr;
    std::optional<MessageService> groupService;
    for (const ServiceProvider& p : ServiceProviders()) {
        // A new box starts whenever the service differs from the previous entry's, so entries of
        // one service share a box only when they are adjacent in the list. The first entry always
        // opens one because groupService starts empty.
        if (groupService != p.service) {
            groupService = p.service;
            group = new QGroupBox(qtString(groupTitle(p.service)), this);
            row = new QHBoxLayout(group);
            layout->addWidget(group);
        }
        auto* button = new QPushButton(qt(p.number), group);
        // Without auto-default, Enter does not press a provider button.
        button->setAutoDefault(false);
        button->setToolTip(qt(p.name));
        row->addWidget(button);
        buttons_.push_back(button);
        // The choice is captured by value, so each button keeps its own copy after the loop moves
        // on to the next provider.
        ServiceChoice choice{std::string(p.number), static_cast<int>(p.service),
                             std::string(p.recipientPrefix)};
        connect(button, &QPushButton::clicked, this, [this, choice] {
            choice_ = choice;
            accept();
        });
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

std::optional<ServiceChoice> ServiceProvidersDialog::Choose(QWidget* parent) {
    ServiceProvidersDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

}  // namespace vantor
