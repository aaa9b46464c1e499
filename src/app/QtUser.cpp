#include "app/QtUser.h"

#include <QMessageBox>

#include "base/Text.h"

namespace vantor {

namespace {
QString text(std::string_view latin1) { return QString::fromStdString(latin1ToUtf8(latin1)); }
}  // namespace

void QtUser::message(std::string_view t) {
    QMessageBox::information(parent_, QStringLiteral("Vantor"), text(t));
}

bool QtUser::askYesNo(std::string_view q) {
    return QMessageBox::question(parent_, QStringLiteral("Vantor"), text(q),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtUser::askRetryCancel(std::string_view q) {
    return QMessageBox::warning(parent_, QStringLiteral("Vantor"), text(q),
                                QMessageBox::Retry | QMessageBox::Cancel) == QMessageBox::Retry;
}

}  // namespace vantor
