#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QMutex>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <memory>

#include "monitoring/mail/MailPassword.h"
#include "support/TempFolder.h"

namespace {

// These fields follow the Secret Service Secret structure, and they are marshalled in this order.
struct StandInSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

}  // namespace

// The macro specializes a Qt template, so it must stand outside any namespace. It lets QVariant
// hold the struct for qdbus_cast and for reply argument lists.
Q_DECLARE_METATYPE(StandInSecret)

namespace {

// The field order here must match the order in operator>>, because both read and write one D-Bus
// structure.
QDBusArgument& operator<<(QDBusArgument& argument, const StandInSecret& secret) {
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StandInSecret& secret) {
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

using Attributes = QMap<QString, QString>;

// kRoot is registered with SubPath, so messages for the collection, item, session and prompt paths
// below it all reach handleMessage.
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QString kItem = QStringLiteral("/org/freedesktop/secrets/collection/login/1");
const QString kSession = QStringLiteral("/org/freedesktop/secrets/session/1");

// A secret store with one collection, unlocked or locked, that holds at most one item.
// It answers on its own thread, since the password's store waits for its replies.
class StandInSecretStore : public QDBusVirtualObject {
public:
    explicit StandInSecretStore(bool locked) : locked_(locked) {}

    // Empty introspection data is enough, since clients here call members by name.
    QString introspect(const QString&) const override { return {}; }

    // Messages are dispatched on the member name alone, with a path check only for Get and
    // GetSecret. The interface is not checked. The method returns true in every case, so Qt treats
    // each message as answered.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        QList<QVariant> reply;
        // The lock is held while the reply is built, because the test thread reads the same fields
        // through the getters.
        QMutexLocker lock(&mutex_);
        if (member == "OpenSession") {
            // The empty output goes with a session that does no encryption, so secrets travel as
            // plain bytes.
            reply = {QVariant::fromValue(QDBusVariant(QString())),
                     QVariant::fromValue(QDBusObjectPath(kSession))};
        } else if (member == "ReadAlias") {
            // Every alias resolves to the single collection.
            reply = {QVariant::fromValue(QDBusObjectPath(kCollection))};
        } else if (member == "Get" && message.path() == kCollection) {
            // The locked flag is returned for whatever property is asked for on the collection.
            reply = {QVariant::fromValue(QDBusVariant(locked_))};
        } else if (member == "CreateItem" && locked_) {
            // A locked collection hands back a prompt that would ask the user.
            reply = {QVariant::fromValue(QDBusObjectPath("/")),
                     QVariant::fromValue(QDBusObjectPath(kRoot + "/prompt/1"))};
        } else if (member == "CreateItem") {
            // The first argument holds the properties and the second the secret. Any further
            // argument is ignored. A second CreateItem overwrites the one stored item.
            const QVariantMap properties = qdbus_cast<QVariantMap>(args.at(0));
            attributes_ =
                qdbus_cast<Attributes>(properties.value("org.freedesktop.Secret.Item.Attributes"));
            value_ = qdbus_cast<StandInSecret>(args.at(1)).value;
            hasItem_ = true;
            reply = {QVariant::fromValue(QDBusObjectPath(kItem)),
                     QVariant::fromValue(QDBusObjectPath("/"))};
        } else if (member == "SearchItems") {
            QList<QDBusObjectPath> found;
            // A search finds the item only when the whole attribute map equals the stored one. The
            // list of locked results is always empty.
            if (hasItem_ && qdbus_cast<Attributes>(args.at(0)) == attributes_)
                found << QDBusObjectPath(kItem);
            reply = {QVariant::fromValue(found), QVariant::fromValue(QList<QDBusObjectPath>())};
        } else if (member == "GetSecret" && message.path() == kItem && hasItem_) {
            reply = {QVariant::fromValue(StandInSecret{
                QDBusObjectPath(kSession), {}, value_, QStringLiteral("text/plain")})};
        } else if (member == "Close") {
        } else {
            // The error message is the member name, which shows which call was not handled.
            connection.send(message.createErrorReply(QDBusError::NotSupported, member));
            return true;
        }
        connection.send(message.createReply(reply));
        return true;
    }

    bool hasItem() const {
        QMutexLocker lock(&mutex_);
        return hasItem_;
    }
    Attributes attributes() const {
        QMutexLocker lock(&mutex_);
        return attributes_;
    }
    QByteArray value() const {
        QMutexLocker lock(&mutex_);
        return value_;
    }

private:
    // The mutex is mutable so that the const getters can lock it.
    mutable QMutex mutex_;
    const bool locked_;
    bool hasItem_ = false;
    Attributes attributes_;
    QByteArray value_;
};

// The stand-in store on a connection and thread of its own, as another program on the
// private bus.
class SecretStoreOnBus {
public:
    // The metatypes are registered before any message is marshalled. registered_ stays false if
    // the path or the well-known name cannot be taken, for example when a real secret store
    // already owns that name.
    explicit SecretStoreOnBus(bool locked) : store_(locked) {
        qDBusRegisterMetaType<StandInSecret>();
        qDBusRegisterMetaType<Attributes>();
        thread_.start();
        store_.moveToThread(&thread_);
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in-secrets"));
        registered_ = bus_->registerVirtualObject(kRoot, &store_, QDBusConnection::SubPath) &&
                      bus_->registerService(QStringLiteral("org.freedesktop.secrets"));
    }
    // Teardown releases the name and the object, drops the connection handle, and only then
    // disconnects the named connection and stops the thread.
    ~SecretStoreOnBus() {
        bus_->unregisterService(QStringLiteral("org.freedesktop.secrets"));
        bus_->unregisterObject(kRoot, QDBusConnection::UnregisterTree);
        bus_.reset();
        QDBusConnection::disconnectFromBus("stand-in-secrets");
        thread_.quit();
        thread_.wait();
    }

    bool registered() const { return registered_; }
    const StandInSecretStore& store() const { return store_; }

private:
    // thread_ is declared before store_, so it is destroyed after store_, and only after the
    // destructor has stopped it.
    QThread thread_;
    StandInSecretStore store_;
    std::unique_ptr<QDBusConnection> bus_;
    bool registered_ = false;
};

}  // namespace

namespace vantor {
namespace {

using test::TempFolder;

bool sessionBusPresent() {
    return QDBusConnection::sessionBus().isConnected();
}

// With an unlocked store the password goes there under the program's attributes, and
// a copy that an earlier start left in the file is removed.
TEST(MailPasswordSecretStore, UnlockedStoreHoldsItAndTheFileGoes) {
    if (!sessionBusPresent()) GTEST_SKIP() << "no session bus; run under dbus-run-session";
    TempFolder folder;
    // SecretStoreUse::Never forces the file, which leaves a stale copy for the next MailPassword
    // to find and remove.
    const MailPassword onFile(folder.path().string(), MailPassword::SecretStoreUse::Never);
    ASSERT_EQ(onFile.Store("old"), PasswordPlace::File);

    SecretStoreOnBus bus(false);
    ASSERT_TRUE(bus.registered());
    const MailPassword password(folder.path().string());
    // The bytes are UTF-8, and the store must receive them unchanged.
    EXPECT_EQ(password.Store("s3cr\xC3\xA9t"), PasswordPlace::SecretStore);
    EXPECT_TRUE(bus.store().hasItem());
    EXPECT_EQ(bus.store().attributes(), (Attributes{{"application", "vantor"}, {"kind", "mail"}}));
    EXPECT_EQ(bus.store().value(), QByteArray("s3cr\xC3\xA9t"));
    EXPECT_FALSE(std::filesystem::exists(password.filePath()));
    EXPECT_EQ(password.Lookup(), "s3cr\xC3\xA9t");
}

// A locked store is never made to prompt: the file takes the password.
TEST(MailPasswordSecretStore, LockedStoreLeavesItToTheFile) {
    if (!sessionBusPresent()) GTEST_SKIP() << "no session bus; run under dbus-run-session";
    TempFolder folder;
    SecretStoreOnBus bus(true);
    ASSERT_TRUE(bus.registered());
    const MailPassword password(folder.path().string());
    EXPECT_EQ(password.Store("pw-locked"), PasswordPlace::File);
    EXPECT_FALSE(bus.store().hasItem());
    EXPECT_EQ(password.Lookup(), "pw-locked");
}

TEST(MailPasswordSecretStore, NoStoreOnTheBusLeavesItToTheFile) {
    if (!sessionBusPresent()) GTEST_SKIP() << "no session bus; run under dbus-run-session";
    TempFolder folder;
    const MailPassword password(folder.path().string());
    EXPECT_EQ(password.Store("pw-no-store"), PasswordPlace::File);
    EXPECT_EQ(password.Lookup(), "pw-no-store");
}

}  // namespace
}  // namespace vantor
