#include "EngineConfiguration.h"

#include <QRegularExpression>

namespace engine {

namespace {

// Four decimal numbers from 0 to 255, without leading zeros.
bool IsDottedIPv4(const QString& host)
{
    static const QRegularExpression dotted(QRegularExpression::anchoredPattern(QStringLiteral(
        "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])")));
    return dotted.match(host).hasMatch();
}

// Labels of letters, digits and inner hyphens, at most 63 each and 253 in all.
bool IsHostName(const QString& host)
{
    static const QString label = QStringLiteral("[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?");
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QStringLiteral("(?=.{1,253}\\z)%1(\\.%1)*").arg(label)));
    static const QRegularExpression allNumeric(QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]+")));
    return name.match(host).hasMatch() && !allNumeric.match(host).hasMatch();
}

// Adds the one-line reason when the setting is missing or not of its form.
void CheckSetting(QStringList* problems, const char* variable, const QString& value, bool valid, const char* form)
{
    if (value.isEmpty())
        *problems << QStringLiteral("%1 is not set").arg(QLatin1String(variable));
    else if (!valid)
        *problems << QStringLiteral("%1 is not %2").arg(QLatin1String(variable), QLatin1String(form));
}

}

bool IsValidHost(const QString& host)
{
    return IsDottedIPv4(host) || IsHostName(host);
}

bool IsValidAppId(const QString& appId)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{8}")));
    return form.match(appId).hasMatch();
}

std::optional<EngineSettings> ReadEngineSettings(QStringList* problems)
{
    const EngineSettings settings{qEnvironmentVariable(HostVariable), qEnvironmentVariable(AppIdVariable)};
    problems->clear();
    CheckSetting(problems, HostVariable, settings.host, IsValidHost(settings.host), "a host name or IPv4 address");
    CheckSetting(
        problems, AppIdVariable, settings.appId, IsValidAppId(settings.appId), "exactly 8 characters from 0-9 and a-f");
    if (!problems->isEmpty())
        return std::nullopt;
    return settings;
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
