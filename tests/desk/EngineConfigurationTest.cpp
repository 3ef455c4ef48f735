/*
 * Checks the engine configuration helpers. It covers the exact configuration string built from a
 * host and an app id, the whole-value rules for hosts and app ids, and reading both settings from
 * the environment with one problem line per wrong variable.
 */
#include "EngineConfiguration.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(EngineConfiguration, TextHoldsTheTwoSettingsInTheirPlaces)
{
    // Only the host and the appid vary; the port, path, timeout, codec library and text limit are
    // fixed.
    EXPECT_EQ(EngineConfigurationText({QStringLiteral("dev.voicecloud.cn"), QStringLiteral("5a1b2c3d")}),
              QByteArray("server_url=dev.voicecloud.cn:80/index.htm,appid=5a1b2c3d,timeout=10000,"
                         "coding_libs=speex.dll,max_text_size=2048"));
    EXPECT_EQ(EngineConfigurationText({QStringLiteral("10.0.0.7"), QStringLiteral("00000000")}),
              QByteArray("server_url=10.0.0.7:80/index.htm,appid=00000000,timeout=10000,"
                         "coding_libs=speex.dll,max_text_size=2048"));
}

TEST(EngineConfiguration, HostMustBeAHostNameOrIPv4Address)
{
    // Accepts dotted IPv4 with each part from 0 to 255 and no leading zero, and host name labels
    // of ASCII letters, digits and inner hyphens. It rejects the configuration string's
    // separators, ports, paths, non-ASCII names and surrounding whitespace.
    const struct
    {
        const char* host;
        bool valid;
    } cases[] = {
        {"localhost", true},
        {"tts.example.org", true},
        {"a-b.c1", true},
        {"192.168.1.20", true},
        {"255.255.255.255", true},
        {"256.1.1.1", false},
        {"1.2.3", false},
        {"01.2.3.4", false},
        {"host,appid=ffffffff", false},
        {"host=x", false},
        {"two words", false},
        {"-leading.example", false},
        {"trailing-.example", false},
        {"under_score.example", false},
        {"host:8080", false},
        {"host/path", false},
        {"", false},
        {"例子.中国", false},
        // The whole value must match: no line break or blank before or after it.
        {"localhost\n", false},
        {"192.168.1.20\n", false},
        {"\nlocalhost", false},
        {" localhost", false},
        {"localhost ", false},
        {"localhost\r", false},
        {"tts.example.org\n,x=1", false},
    };
    // fromUtf8 turns the non-ASCII case into real Chinese characters rather than Latin-1 bytes.
    for (const auto& each : cases)
        EXPECT_EQ(IsValidHost(QString::fromUtf8(each.host)), each.valid) << each.host;
}

TEST(EngineConfiguration, AppIdIsEightLowerCaseHexCharacters)
{
    EXPECT_TRUE(IsValidAppId(QStringLiteral("0123abcd")));
    EXPECT_TRUE(IsValidAppId(QStringLiteral("ffffffff")));
    // Wrong lengths, upper case, non-hex characters, separators and surrounding whitespace all
    // fail.
    for (const char* wrong : {"0123abc",
                              "0123abcde",
                              "0123ABCD",
                              "0123abcg",
                              "0123ab,d",
                              "0123ab d",
                              "",
                              "0123abcd\n",
                              "\n0123abcd",
                              " 0123abcd",
                              "0123abcd "})
        EXPECT_FALSE(IsValidAppId(QString::fromLatin1(wrong))) << wrong;
}

TEST(EngineConfiguration, SettingsComeFromTheEnvironment)
{
    QStringList problems;
    // The settings live in the process environment; the later test sets or unsets both variables
    // for each case.
    qputenv(HostVariable, "tts.example.org");
    qputenv(AppIdVariable, "0123abcd");
    const auto settings = ReadEngineSettings(&problems);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->host, QStringLiteral("tts.example.org"));
    EXPECT_EQ(settings->appId, QStringLiteral("0123abcd"));
    EXPECT_TRUE(problems.isEmpty());
}

TEST(EngineConfiguration, EachWrongSettingIsNamedOnce)
{
    const struct
    {
        const char* host;
        const char* appId;
        // The variables expected to be named, in the order the problems must list them.
        QStringList named;
    } cases[] = {
        {"tts.example.org", "0123ABCD", {AppIdVariable}},
        {nullptr, "0123abcd", {HostVariable}},
        {"tts.example.org\n", "0123abcd", {HostVariable}},
        {nullptr, nullptr, {HostVariable, AppIdVariable}},
        {"bad host", "0123abcd\n", {HostVariable, AppIdVariable}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.named.join(' ').toStdString());
        each.host ? qputenv(HostVariable, each.host) : qunsetenv(HostVariable);
        each.appId ? qputenv(AppIdVariable, each.appId) : qunsetenv(AppIdVariable);
        // Seeded with a stale line to show that ReadEngineSettings replaces the list rather than
        // appending to it: its size must equal the count of names expected.
        QStringList problems{QStringLiteral("left from before")};
        EXPECT_FALSE(ReadEngineSettings(&problems).has_value());
        ASSERT_EQ(problems.size(), each.named.size());
        for (qsizetype line = 0; line < problems.size(); ++line) {
            EXPECT_TRUE(problems[line].startsWith(each.named[line])) << problems[line].toStdString();
            // A problem line must stay on one line even when the bad value held a line break.
            EXPECT_FALSE(problems[line].contains(QLatin1Char('\n')));
        }
    }
}
