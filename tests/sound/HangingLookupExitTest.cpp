// A program returns from main while its sound server's name lookup still hangs: the process
// ends all the same, whatever libpulse still holds up.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Far longer than the program needs, libpulse's own 5 s give-up included: a process that does
// not end waits for the lookup, which never ends.
constexpr int RunTimeoutMs = 180'000;

TEST(HangingLookupExit, TheProcessEndsWithTheLookupStillHeld)
{
    // Only how the run ends counts; what the stuck threads hold at exit is not a leak to report.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(HANGING_LOOKUP_EXIT_PROGRAM, {});
    ASSERT_TRUE(run.waitForStarted());

    const bool ended = run.waitForFinished(RunTimeoutMs);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the process did not end while the lookup hung";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
}

}
