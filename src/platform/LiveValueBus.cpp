/*
 * Publishes a LiveValueServer's topics and items on the session bus. start opens a private
 * connection, registers this object at kObjectPath with all its slots and signals and claims the
 * service name made from the server's application name, disconnecting again on any failure. The
 * change callbacks become D-Bus signals only while running. Topics, Items and Request query the
 * server, with topic names converted as UTF-8 and items and values as Latin-1. Destroying the
 * object stops it.
 */
#include "platform/LiveValueBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "platform/QtText.h"

namespace vantor {

namespace {

// Topics are named with the recordings' file names, which are the file system's bytes;
// items and their texts are the program's Latin-1 texts.
QString topicText(const std::string& topic) {
    return QString::fromUtf8(topic);
}

std::string topicName(const QString& topic) {
    return topic.toUtf8().toStdString();
}

std::string itemName(const QString& item) {
    return item.toLatin1().toStdString();
}

QStringList texts(const std::vector<std::string>& names, QString (*convert)(const std::string&)) {
    QStringList list;
    for (const std::string& name : names) list << convert(name);
    return list;
}

QString latin1(const std::string& text) {
    return qt(text);
}

}  // namespace

LiveValueBus::LiveValueBus(const LiveValueServer& server, QObject* parent)
    : QObject(parent),
      server_(server),
      connectionName_(
          QStringLiteral("vantor-live-values-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

LiveValueBus::~LiveValueBus() {
    stop();
}

QString LiveValueBus::ServiceName(const std::string& applicationName) {
    QString element;
    // Every character outside a-z, A-Z, 0-9 and underscore becomes an underscore: "vantor-2" gives
    // "org.vantor.vantor_2", and "3d" gives "org.vantor._3d".
    for (const QChar c : QString::fromUtf8(applicationName)) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u'_';
        element += allowed ? c : QChar(u'_');
    }
    // An element of a bus name may not be empty nor start with a digit.
    if (element.isEmpty() || element.front().isDigit()) element.prepend(u'_');
    return QStringLiteral("org.vantor.") + element;
}

QString LiveValueBus::serviceName() const {
    return ServiceName(server_.serviceName());
}

std::optional<QDBusError> LiveValueBus::start() {
    // A second start while running reports success and does nothing.
    if (running_) return std::nullopt;
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    // Each failure after connecting drops the named connection, so a later start begins from
    // nothing.
    const auto fail = [this](const QDBusError& error) {
        QDBusConnection::disconnectFromBus(connectionName_);
        return std::optional<QDBusError>(error);
    };
    if (!bus.isConnected()) return fail(bus.lastError());
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        return fail(QDBusError(QDBusError::AddressInUse,
                               QStringLiteral("The object %1 could not be registered")
                                   .arg(QString::fromLatin1(kObjectPath))));
    }
    const QString name = serviceName();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return fail(reply.error());
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        return fail(
            QDBusError(QDBusError::AddressInUse,
                       QStringLiteral("The name %1 is owned by another program on the session bus")
                           .arg(name)));
    }
    running_ = true;
    return std::nullopt;
}

void LiveValueBus::stop() {
    if (!running_) return;
    // Cleared first, so the callbacks emit nothing from here on.
    running_ = false;
    // Looked up by the name given in start, which reaches the same connection.
    QDBusConnection bus(connectionName_);
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    bus.unregisterService(serviceName());
    QDBusConnection::disconnectFromBus(connectionName_);
}

// The signal carries only the topic's name; the items passed in are not sent.
void LiveValueBus::topicAdded(const std::string& topic, const std::vector<LiveValueItem>&) {
    if (running_) emit TopicAdded(topicText(topic));
}

void LiveValueBus::itemChanged(const std::string& topic, const std::string& item,
                               const std::string& text) {
    if (running_) emit ItemChanged(topicText(topic), latin1(item), latin1(text));
}

void LiveValueBus::topicRemoved(const std::string& topic) {
    if (running_) emit TopicRemoved(topicText(topic));
}

QStringList LiveValueBus::Topics() const {
    return texts(server_.topicNames(), topicText);
}

QStringList LiveValueBus::Items(const QString& topic) {
    const std::vector<std::string> names = server_.itemNames(topicName(topic));
    // An unknown topic and a topic with no items both give an empty list. A D-Bus caller gets an
    // error reply; a local caller gets only the empty list.
    if (names.empty()) refuse(QStringLiteral("No topic \"%1\"").arg(topic));
    return texts(names, latin1);
}

QString LiveValueBus::Request(const QString& topic, const QString& item) {
    const std::optional<std::string> text = server_.Request(topicName(topic), itemName(item));
    if (!text) {
        refuse(QStringLiteral("No item \"%1\" in the topic \"%2\"").arg(item, topic));
        return {};
    }
    return latin1(*text);
}

void LiveValueBus::refuse(const QString& what) {
    // Outside a D-Bus call there is no message to answer, so the refusal does nothing and the
    // caller sees only the empty result.
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, what);
}

}  // namespace vantor
