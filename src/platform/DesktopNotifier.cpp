#include "platform/DesktopNotifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Alarm.h"
#include "model/Logdata.h"
#include "platform/QtText.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Notifications are shown for this long unless the user closes them.
constexpr int kShownForMs = 30000;

const Sensor* alarmSensor(const Alarm& alarm) {
    if (alarm.document == nullptr || alarm.channel < 0) return nullptr;
    return alarm.document->SensorForChannel(alarm.channel);
}

// A line with one Latin-1 placeholder filled by a text of the file system.
QString lineWithFileName(int id, const std::string& fileName) {
    const char mark = '\x01';
    QString line = qt(formatString(id, {std::string(1, mark)}));
    return line.replace(
        QChar(mark), QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
}

}  // namespace

AlarmNotice AlarmNoticeOf(const Alarm& alarm) {
    const Sensor* sensor = alarmSensor(alarm);
    std::string description = alarm.description;
    if (description.empty() && sensor != nullptr) description = sensor->name;
    std::string value = alarm.valueText;
    if (value.empty() && sensor != nullptr && alarm.value != ValueNoSignal)
        value = sensor->ValueText(alarm.value);

    QStringList lines;
    lines << qt(loadString(alarm.kind) + description).trimmed();
    if (!alarm.projectName.empty())
        lines << qt(formatString(str::MailProjectLine, {alarm.projectName}));
    if (!alarm.fileName.empty()) lines << lineWithFileName(str::MailFileLine, alarm.fileName);
    if (!value.empty()) lines << qt(formatString(str::AlarmNotificationValue, {value}));
    lines.removeAll(QString());
    return {qtString(str::AlarmNotificationSummary), lines.join(QChar('\n'))};
}

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

bool DesktopNotifier::Notify(const Alarm& alarm) const {
    if (!bus_.isConnected()) return false;
    const AlarmNotice notice = AlarmNoticeOf(alarm);
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Servers may read the body as simple markup, so its own angle brackets and
    // ampersands are escaped.
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(2));
    message << QStringLiteral("Vantor") << 0u << QString() << notice.summary
            << notice.body.toHtmlEscaped() << QStringList() << hints << kShownForMs;
    // Not waited for: a missing service must not hold up the alarm's handling.
    message.setAutoStartService(true);
    return bus_.send(message);
}

}  // namespace vantor
