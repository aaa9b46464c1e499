/*
 * Implements Store on QSettings: each section and name form the key "section/name", texts pass as
 * Latin-1 in both directions, and integers are stored as integers but read back through their
 * text. Changes reach the file on sync(), which the destructor also calls.
 */
#include "platform/QSettingsStore.h"

#include <QStringList>
#include <QVariant>

namespace vantor {

namespace {

// For example ("Window", "Width") gives "Window/Width".
QString key(std::string_view section, std::string_view name) {
    return QString::fromLatin1(section.data(), static_cast<qsizetype>(section.size())) + '/' +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// User scope; the native format on Windows, an INI file elsewhere.
std::unique_ptr<QSettings> userSettings() {
#if defined(Q_OS_WIN)
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Brackwater"), QStringLiteral("Vantor"));
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Brackwater"), QStringLiteral("Vantor"));
#endif
}

}  // namespace

QSettingsStore::QSettingsStore() : settings_(userSettings()) {}

QSettingsStore::QSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// Flushes pending writes; the status is not looked at here.
QSettingsStore::~QSettingsStore() { settings_->sync(); }

std::optional<int> QSettingsStore::readInt(std::string_view section, std::string_view name) const {
    const QVariant value = settings_->value(key(section, name));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    // Read as trimmed text, so " 42 " in an edited file gives 42; text that is not a number gives
    // nothing.
    const int i = value.toString().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return i;
}

std::optional<std::string> QSettingsStore::readString(std::string_view section,
                                                      std::string_view name) const {
    const QVariant value = settings_->value(key(section, name));
    if (!value.isValid()) return std::nullopt;
    // An INI text with an unquoted comma comes back as a list; it was one text.
    const QString text = value.metaType().id() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    // Converted back to the Latin-1 bytes the rest of the program uses.
    return text.toLatin1().toStdString();
}

void QSettingsStore::writeInt(std::string_view section, std::string_view name, int value) {
    // Stored as an integer value, not as text.
    settings_->setValue(key(section, name), value);
}

void QSettingsStore::writeString(std::string_view section, std::string_view name,
                                 std::string_view value) {
    settings_->setValue(key(section, name),
                        QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
}

bool QSettingsStore::sync() {
    settings_->sync();
    // False when QSettings reports an access or format error.
    return settings_->status() == QSettings::NoError;
}

QString QSettingsStore::fileName() const { return settings_->fileName(); }

}  // namespace vantor
