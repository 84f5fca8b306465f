#include "core/window/SettingsFile.h"

#include "core/window/ProductNames.h"

#include <QFileInfo>
#include <QSettings>

namespace zo {
namespace {

bool holdsRawControl(const QByteArray& line)
{
    for (const char byte : line) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 && byte != '\t' && byte != '\r')
            return true;
    }
    return false;
}

bool isWellFormed(const QByteArray& line)
{
    if (holdsRawControl(line))
        return false;
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return true;
    if (trimmed.startsWith('['))
        return trimmed.endsWith(']') && trimmed.size() > 2;
    const qsizetype equals = trimmed.indexOf('=');
    return equals > 0 && !trimmed.left(equals).trimmed().isEmpty();
}

} // namespace

std::unique_ptr<QSettings> openSettingsStore()
{
    const QString configured = qEnvironmentVariable("ZOFTP_SETTINGS");
    if (configured.isEmpty())
        return std::make_unique<QSettings>(kOrganisationName, kApplicationName);
#ifdef Q_OS_WIN
    if (configured.startsWith(QStringLiteral("HKEY_"), Qt::CaseInsensitive))
        return std::make_unique<QSettings>(configured, QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(configured, QSettings::IniFormat);
}

QList<int> malformedSettingsLines(const QByteArray& text)
{
    QList<int> malformed;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (!isWellFormed(lines[index]))
            malformed << static_cast<int>(index + 1);
    }
    return malformed;
}

QString damagedCopyPath(const QString& file)
{
    for (int number = 1; number <= kMaxDamagedCopies; ++number) {
        const QString candidate = file + QStringLiteral(".damaged") +
                                  (number == 1 ? QString() : QStringLiteral(".%1").arg(number));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

std::optional<bool> storedBoolean(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::Int)
        return std::nullopt;
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes") ||
        text == QLatin1String("y") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("no") ||
        text == QLatin1String("n") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace zo
