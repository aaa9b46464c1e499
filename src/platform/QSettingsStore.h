#pragma once

#include <QSettings>
#include <QString>

#include <memory>

#include "base/Store.h"

namespace vantor {

// The settings store of the platform: QSettings with organisation "Brackwater" and
// application "Vantor", a value "Name" of section "Section" under the key
// "Section/Name". On Linux an INI file in the user scope
// ($XDG_CONFIG_HOME/Brackwater/Vantor.ini); elsewhere the platform's native store.
// Texts are Latin-1 bytes on our side; integers are kept as integers.
class QSettingsStore final : public Store {
public:
    QSettingsStore();
    // An INI file of the caller's choosing (tests, portable installations).
    explicit QSettingsStore(const QString& iniPath);
    ~QSettingsStore() override;

    std::optional<int> readInt(std::string_view section, std::string_view name) const override;
    std::optional<std::string> readString(std::string_view section,
                                          std::string_view name) const override;
    void writeInt(std::string_view section, std::string_view name, int value) override;
    void writeString(std::string_view section, std::string_view name,
                     std::string_view value) override;

    // Writes pending changes to the file; false when that failed.
    bool sync();
    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vantor
