/*
 * Keeps the mail server password in the desktop's Secret Service over the D-Bus session bus, or in
 * a private file in a folder. Store tries the Secret Service first when the setting allows it and
 * removes the file after a success; otherwise it writes the file. Lookup asks the Secret Service
 * first under the same setting and falls back to the file. Each Secret Service operation opens its
 * own plain session, which is closed when the session object goes out of scope, and finds the item
 * by two fixed attributes.
 */
#include "monitoring/mail/MailPassword.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// A secret as the Secret Service passes it: session, parameters, value, content type.
struct ServiceSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

}  // namespace

// Qt's metatype macro has to stand at global scope, hence the break between the two anonymous
// namespace blocks.
Q_DECLARE_METATYPE(ServiceSecret)

namespace {

// The fields go in the order session, parameters, value, content type; the reader below must use
// the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const ServiceSecret& secret) {
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ServiceSecret& secret) {
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

using Attributes = QMap<QString, QString>;

// kNoObject, the root path, is what the service answers for no object: no session, no collection,
// or no prompt needed.
const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kNoObject = QStringLiteral("/");
// A store that does not answer soon is taken as absent.
constexpr int kCallTimeoutMs = 5000;
constexpr const char* kFileName = "mail-password";

// The types have to be registered before any call marshals them; SecretSession's constructor calls
// this, so each Secret Service path registers them first.
void registerTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<ServiceSecret>();
        qDBusRegisterMetaType<Attributes>();
    });
}

// The same two attributes label the item when it is stored and find it again on lookup.
Attributes itemAttributes() {
    return {{QStringLiteral("application"), QStringLiteral("vantor")},
            {QStringLiteral("kind"), QStringLiteral("mail")}};
}

std::optional<QList<QVariant>> call(const QString& path, const QString& interface,
                                    const QString& method, const QList<QVariant>& arguments) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // No session bus, an error reply and a timeout all give nullopt, so callers treat the store as
    // absent.
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    return reply.arguments();
}

template <class T>
T fromArgument(const QVariant& value) {
    return qdbus_cast<T>(value);
}

// A session with the store that passes secrets as they are: the bus is the user's own.
class SecretSession {
public:
    // OpenSession with the "plain" algorithm takes an empty input and answers with an output and
    // the session path; only the path is kept, and any other reply leaves it empty, so open() is
    // false.
    SecretSession() {
        registerTypes();
        const auto reply =
            call(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
                 {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        if (reply && reply->size() == 2) path_ = fromArgument<QDBusObjectPath>(reply->at(1));
    }
    // Only an open session is closed; the reply to Close is ignored.
    ~SecretSession() {
        if (open())
            call(path_.path(), QStringLiteral("org.freedesktop.Secret.Session"),
                 QStringLiteral("Close"), {});
    }
    SecretSession(const SecretSession&) = delete;
    SecretSession& operator=(const SecretSession&) = delete;

    // Both an empty path and the root path mean there is no session.
    bool open() const { return !path_.path().isEmpty() && path_.path() != kNoObject; }
    const QDBusObjectPath& path() const { return path_; }

private:
    QDBusObjectPath path_;
};

// The default collection when it is there and unlocked.
std::optional<QString> unlockedDefaultCollection() {
    // The "default" alias names the user's main collection; the root path means none is set.
    const auto alias = call(kServicePath, kServiceInterface, QStringLiteral("ReadAlias"),
                            {QStringLiteral("default")});
    if (!alias || alias->isEmpty()) return std::nullopt;
    const QString collection = fromArgument<QDBusObjectPath>(alias->at(0)).path();
    if (collection.isEmpty() || collection == kNoObject) return std::nullopt;
    const auto locked =
        call(collection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
    // A collection whose Locked property cannot be read is treated like a locked one.
    if (!locked || locked->isEmpty() ||
        fromArgument<QDBusVariant>(locked->at(0)).variant().toBool())
        return std::nullopt;
    return collection;
}

bool storeInSecretService(const std::string& password) {
    SecretSession session;
    if (!session.open()) return false;
    const auto collection = unlockedDefaultCollection();
    if (!collection) return false;
    QVariantMap properties;
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Label"),
                      QStringLiteral("Vantor mail server"));
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                      QVariant::fromValue(itemAttributes()));
    // The password's bytes go unencoded with empty parameters, as a plain session passes them.
    const ServiceSecret secret{session.path(),
                               {},
                               QByteArray(password.data(), static_cast<qsizetype>(password.size())),
                               QStringLiteral("text/plain; charset=utf8")};
    // The last argument, true, asks CreateItem to replace an existing item with the same
    // attributes.
    const auto reply =
        call(*collection, QStringLiteral("org.freedesktop.Secret.Collection"),
             QStringLiteral("CreateItem"), {properties, QVariant::fromValue(secret), true});
    // A prompt would wait for someone at the desktop.
    return reply && reply->size() == 2 &&
           fromArgument<QDBusObjectPath>(reply->at(1)).path() == kNoObject;
}

std::optional<std::string> lookUpInSecretService() {
    SecretSession session;
    if (!session.open()) return std::nullopt;
    // SearchItems answers with the unlocked and the locked items; only the unlocked list is read,
    // and only its first item is used.
    const auto found = call(kServicePath, kServiceInterface, QStringLiteral("SearchItems"),
                            {QVariant::fromValue(itemAttributes())});
    if (!found || found->isEmpty()) return std::nullopt;
    const auto unlocked = fromArgument<QList<QDBusObjectPath>>(found->at(0));
    if (unlocked.isEmpty()) return std::nullopt;
    const auto reply = call(unlocked.first().path(), QStringLiteral("org.freedesktop.Secret.Item"),
                            QStringLiteral("GetSecret"), {QVariant::fromValue(session.path())});
    if (!reply || reply->isEmpty()) return std::nullopt;
    const auto secret = fromArgument<ServiceSecret>(reply->at(0));
    // The secret's bytes are returned as they are.
    return secret.value.toStdString();
}

// Writes the file so that it is never readable by others, not even while being
// written, and never half-written: a private temporary file renamed over it.
bool writePrivateFile(const std::string& folder, const std::string& path,
                      const std::string& content) {
    // An owner-only mode is set on the folder only when it is newly made; an existing folder keeps
    // its mode.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        if (!std::filesystem::create_directories(folder, error)) return false;
        ::chmod(folder.c_str(), S_IRWXU);
    }
    // The temporary file is in the same folder, so the rename stays on one file system and
    // replaces the target in one step.
    std::string temporary = folder + "/." + kFileName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // created with mode 0600
    if (fd < 0) return false;
    // The owner-only mode is set again on the open descriptor.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (std::size_t done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // An interrupted write is retried; a result of zero or a failure ends the loop with ok
        // false.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The content is flushed to disk before the rename replaces the old file; close runs whatever
    // happened before it, and its failure also fails the write.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    // On any failure the temporary file is removed and the old file, if there is one, stays as it
    // was.
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

namespace vantor {

MailPassword::MailPassword(std::string folder, SecretStoreUse use)
    : folder_(std::move(folder)), use_(use) {}

std::string MailPassword::filePath() const {
    return folder_ + "/" + kFileName;
}

std::string MailPassword::DefaultFolder() {
    // The folder is "vantor" inside the user's configuration location as Qt reports it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
           "/vantor";
}

PasswordPlace MailPassword::Store(const std::string& password) const {
    // A failed Secret Service store falls through to writing the file.
    if (use_ == SecretStoreUse::IfReachable && storeInSecretService(password)) {
        std::remove(filePath().c_str());
        return PasswordPlace::SecretStore;
    }
    // Nowhere means neither the Secret Service nor the file took the password.
    return writePrivateFile(folder_, filePath(), password) ? PasswordPlace::File
                                                           : PasswordPlace::Nowhere;
}

std::optional<std::string> MailPassword::Lookup() const {
    if (use_ == SecretStoreUse::IfReachable) {
        // A Secret Service that is unreachable or holds no item falls back to the file.
        if (auto password = lookUpInSecretService()) return password;
    }
    std::ifstream file(filePath(), std::ios::binary);
    // A missing file gives nullopt; an empty file gives an empty password.
    if (!file) return std::nullopt;
    std::ostringstream content;
    // The whole file is read in binary, so the password comes back byte for byte, newlines
    // included.
    content << file.rdbuf();
    return std::move(content).str();
}

}  // namespace vantor
