#include "platform/qt/QtSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace zentak::platform::qt {
namespace {

    QString Key(std::string_view section, std::string_view name)
    {
        return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/')
            + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }

} // namespace

QtSettingsStore::QtSettingsStore(const QString& organisation, const QString& application)
    : m_settings(QSettings::IniFormat, QSettings::UserScope, organisation, application)
{
    // QSettings parses on first use; a value read now shows the file's state.
    m_settings.value(QStringLiteral("."));
    m_garbage = m_settings.status() == QSettings::FormatError;
}

std::optional<std::int32_t> QtSettingsStore::readInt(std::string_view section, std::string_view name)
{
    if (m_garbage)
        return std::nullopt;
    const QVariant value = m_settings.value(Key(section, name));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    // A stored 32-bit value may have been written signed or unsigned.
    if (!ok || number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

void QtSettingsStore::writeInt(std::string_view section, std::string_view name, std::int32_t value)
{
    if (m_garbage) {
        m_settings.clear();
        m_garbage = false;
    }
    m_settings.setValue(Key(section, name), value);
    m_settings.sync();
}

bool QtSettingsStore::removeAll()
{
    m_settings.clear();
    m_settings.sync();
    const QString path = m_settings.fileName();
    QFile::remove(path);
    // rmdir only succeeds on an empty folder, so other programs' files stay.
    QDir().rmdir(QFileInfo(path).absolutePath());
    m_garbage = false;
    return !QFileInfo::exists(path);
}

} // namespace zentak::platform::qt
