#pragma once

#include <QSettings>
#include <QString>

#include "platform/SettingsStore.h"

namespace zentak::platform::qt {

// The settings in a per-user INI file, $XDG_CONFIG_HOME/<organisation>/
// <application>.ini (~/.config when the variable is unset), one section per
// settings section, each value a decimal 32-bit number.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore(const QString& organisation, const QString& application);

    std::optional<std::int32_t> readInt(std::string_view section, std::string_view name) override;
    void writeInt(std::string_view section, std::string_view name, std::int32_t value) override;
    // Removes the file, and the organisation's folder when nothing else is
    // left in it.
    bool removeAll() override;

    QString fileName() const { return m_settings.fileName(); }

private:
    QSettings m_settings;
    // A file that does not parse as INI counts as empty: reads give the
    // defaults, and the first write starts the file afresh.
    bool m_garbage = false;
};

} // namespace zentak::platform::qt
