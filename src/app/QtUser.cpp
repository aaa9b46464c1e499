/*
 * Shows the User's messages and questions as Qt message boxes titled with the application title
 * over parent_, which may be null. A question returns true only for Yes or Retry, and any other
 * answer, Escape included, gives false.
 */
#include "app/QtUser.h"

#include <QMessageBox>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

void QtUser::message(std::string_view t) {
    QMessageBox::information(parent_, qtString(str::ApplicationTitle), qtMessage(t));
}

bool QtUser::askYesNo(std::string_view q) {
    return QMessageBox::question(parent_, qtString(str::ApplicationTitle), qtMessage(q),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtUser::askRetryCancel(std::string_view q) {
    return QMessageBox::warning(parent_, qtString(str::ApplicationTitle), qtMessage(q),
                                QMessageBox::Retry | QMessageBox::Cancel) == QMessageBox::Retry;
}

}  // namespace vantor
