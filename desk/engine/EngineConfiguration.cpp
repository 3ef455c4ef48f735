#include "EngineConfiguration.h"

#include <QRegularExpression>

namespace engine {

namespace {

// Four decimal numbers from 0 to 255, without leading zeros.
bool IsDottedIPv4(const QString& host)
{
    static const QRegularExpression dotted(QStringLiteral(
        "^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"));
    return dotted.match(host).hasMatch();
}

// Labels of letters, digits and inner hyphens, at most 63 each and 253 in all.
bool IsHostName(const QString& host)
{
    static const QRegularExpression name(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    static const QRegularExpression allNumeric(QStringLiteral("^[0-9.]+$"));
    return name.match(host).hasMatch() && !allNumeric.match(host).hasMatch();
}

}

bool IsValidHost(const QString& host)
{
    return IsDottedIPv4(host) || IsHostName(host);
}

bool IsValidAppId(const QString& appId)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}$"));
    return form.match(appId).hasMatch();
}

std::optional<EngineSettings> ReadEngineSettings(QString* problem)
{
    const EngineSettings settings{qEnvironmentVariable(HostVariable), qEnvironmentVariable(AppIdVariable)};
    if (settings.host.isEmpty())
        *problem = QStringLiteral("%1 is not set").arg(QLatin1String(HostVariable));
    else if (!IsValidHost(settings.host))
        *problem = QStringLiteral("%1 is not a host name or IPv4 address").arg(QLatin1String(HostVariable));
    else if (settings.appId.isEmpty())
        *problem = QStringLiteral("%1 is not set").arg(QLatin1String(AppIdVariable));
    else if (!IsValidAppId(settings.appId))
        *problem = QStringLiteral("%1 is not exactly 8 characters from 0-9 and a-f").arg(QLatin1String(AppIdVariable));
    else
        return settings;
    return std::nullopt;
}

QByteArray EngineConfigurationText(const EngineSettings& settings)
{
    // One key=value pair a line, in the order the engine is given them.
    // clang-format off
    return "server_url=" + settings.host.toLatin1() + ":80/index.htm"
        + ",appid=" + settings.appId.toLatin1()
        + ",timeout=" + "10000"
        + ",coding_libs=" + "speex.dll"
        + ",max_text_size=" + "2048";
    // clang-format on
}

}
