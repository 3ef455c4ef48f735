// The program is closed right after many quick starts, over and over: each run
// must end normally, whatever state its sounds were in at that moment.

#include "SoundPlayback.h"

#include "WaveImages.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A fault that ends one run in twenty shows in 98 series of 100, and one that
// ends one in eight, as the former playback did, in all but one of 40,000.
constexpr int Runs = 80;
constexpr int RunsAtOnce = 2;
constexpr int RunTimeoutMs = 30'000;

// Empty when the run ended normally, else what went wrong.
QString Failure(QProcess& run)
{
    if (!run.waitForFinished(RunTimeoutMs)) {
        run.kill();
        run.waitForFinished();
        return QString("did not end within %1 s").arg(RunTimeoutMs / 1000);
    }
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        return {};
    const QByteArray lastWords = run.readAllStandardError().trimmed().split('\n').last();
    const QString ending
        = run.exitStatus() == QProcess::CrashExit ? QString("crashed") : QString("exit code %1").arg(run.exitCode());
    return ending + ": " + QString::fromLocal8Bit(lastWords);
}

TEST(ProgramExit, ClosingRightAfterManyQuickStartsEndsCleanly)
{
    if (!qEnvironmentVariableIsSet("PULSE_SERVER"))
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server to play into";
    const soundtest::PcmLayout layout;
    ASSERT_TRUE(platform::PlayAudioBlock(soundtest::WaveImage(layout, soundtest::Tone(layout, 600, 50))))
        << "the sound server takes no sound, so the runs would start none";
    platform::StopAllSounds();

    // Only how each run ends counts here; leaks are for the other tests to find,
    // and looking for them at every exit would take a third of each run's time.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");

    QStringList failures;
    for (int started = 0; started < Runs; started += RunsAtOnce) {
        std::vector<std::unique_ptr<QProcess>> batch;
        for (int each = 0; each < RunsAtOnce; ++each) {
            batch.push_back(std::make_unique<QProcess>());
            batch.back()->setProcessEnvironment(environment);
            batch.back()->start(QUICK_STARTS_PROGRAM, {});
        }
        for (const auto& run : batch) {
            if (const QString failure = Failure(*run); !failure.isEmpty())
                failures << failure;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << Runs << " runs did not end cleanly:\n"
                                    << failures.join('\n').toStdString();
}

}
