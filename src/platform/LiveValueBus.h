#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "monitoring/sharing/LiveValueServer.h"

namespace vantor {

// The live values on the desktop's session bus, for the other programs of the user:
//   service    org.vantor.<application name>   (ServiceName; "org.vantor.Vantor")
//   object     /LiveValues
//   interface  org.vantor.LiveValues
//     Topics() -> as                   the topics, "System" first
//     Items(s topic) -> as             the items of a topic
//     Request(s topic, s item) -> s    the text of an item
//     signal ItemChanged(s topic, s item, s text)   every set of an item
//     signal TopicAdded(s topic), TopicRemoved(s topic)
// An unknown topic or item is answered with org.freedesktop.DBus.Error.InvalidArgs.
// The texts are the server's; the bus only carries them.
//
// For example: gdbus call --session --dest org.vantor.Vantor --object-path /LiveValues
//              --method org.vantor.LiveValues.Request "Cold store.vtd" Val1
class LiveValueBus : public QObject, public LiveValueSink, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantor.LiveValues")

public:
    static constexpr const char* kObjectPath = "/LiveValues";
    static constexpr const char* kInterface = "org.vantor.LiveValues";

    explicit LiveValueBus(const LiveValueServer& server, QObject* parent = nullptr);
    ~LiveValueBus() override;

    // The bus name of an application: "org.vantor." and its name, with what a bus name
    // may not hold made "_".
    static QString ServiceName(const std::string& applicationName);
    QString serviceName() const;

    // Puts the service on the session bus. Nothing when it runs; otherwise why not (no
    // session bus, or the name is taken by another program).
    std::optional<QDBusError> start();
    void stop();
    bool running() const { return running_; }

    void topicAdded(const std::string& topic, const std::vector<LiveValueItem>& items) override;
    void itemChanged(const std::string& topic, const std::string& item,
                     const std::string& text) override;
    void topicRemoved(const std::string& topic) override;

public slots:
    QStringList Topics() const;
    QStringList Items(const QString& topic);
    QString Request(const QString& topic, const QString& item);

signals:
    void ItemChanged(const QString& topic, const QString& item, const QString& text);
    void TopicAdded(const QString& topic);
    void TopicRemoved(const QString& topic);

private:
    void refuse(const QString& what);

    const LiveValueServer& server_;
    QString connectionName_;
    bool running_ = false;
};

}  // namespace vantor
