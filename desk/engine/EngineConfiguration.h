#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace engine {

// The two settings of the speech service that the program is given.
struct EngineSettings
{
    QString host;
    QString appId;
};

inline constexpr const char* HostVariable = "RUFALEN_HOST";
inline constexpr const char* AppIdVariable = "RUFALEN_APPID";

// A host name or dotted IPv4 address: nothing that could add or change an engine key.
bool IsValidHost(const QString& host);

// Exactly eight characters from 0-9 and a-f.
bool IsValidAppId(const QString& appId);

// The settings from the environment, each matched as a whole; none when either
// is missing or malformed, with a one-line reason for each one that is.
std::optional<EngineSettings> ReadEngineSettings(QStringList* problems);

// "server_url=<host>:80/index.htm,appid=<id>,timeout=10000,coding_libs=speex.dll,max_text_size=2048"
QByteArray EngineConfigurationText(const EngineSettings& settings);

}
