// The real program, copied into a folder of its own, meets a missing engine
// library or function at its first engine call and ends through the error box.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The error text the program is expected to print when QTTSInit cannot be bound from libmsc.so,
// whether the library or the function is absent.
const QString MissingInit
    = QStringLiteral("运行时出错!\n\n错误信息：无法找到指定DLL库文件“libmsc.so”中的输出命令“QTTSInit”");

struct ProgramRun
{
    bool finished = false;
    int exitCode = 0;
    QString error;
};

// Each test copies the program named by RUFALEN_PROGRAM into a fresh temporary folder, so a
// libmsc.so placed there sits beside it.
class CopiedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        program = folder.filePath(QStringLiteral("rufalen"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUFALEN_PROGRAM), program));
    }

    ProgramRun start(const QString& libraryPath = QString(), int waitMs = 20000)
    {
        // Offscreen lets the window be created without a display. LD_LIBRARY_PATH is removed
        // unless one is given, so only the folder and the default search can supply the library.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        if (!libraryPath.isEmpty())
            environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraryPath);
        process.setProcessEnvironment(environment);
        process.start(program, {});
        ProgramRun run;
        // finished is false when the program is still running after waitMs; the exit code and
        // error output are read either way.
        run.finished = process.waitForFinished(waitMs);
        run.exitCode = process.exitCode();
        run.error = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    void TearDown() override
    {
        // A program still running, as in the search-path test, is killed and waited for before the
        // fixture goes.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    void putLibraryWithoutInit()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(LIBRARY_WITHOUT_INIT), folder.filePath(QStringLiteral("libmsc.so"))));
    }

    QTemporaryDir folder;
    QString program;
    QProcess process;
    QProcessEnvironment environment = GoodSettings();

private:
    // Valid example settings, so a failure comes from the library rather than the configuration.
    static QProcessEnvironment GoodSettings()
    {
        QProcessEnvironment good = QProcessEnvironment::systemEnvironment();
        good.insert(QStringLiteral("RUFALEN_HOST"), QStringLiteral("tts.example.org"));
        good.insert(QStringLiteral("RUFALEN_APPID"), QStringLiteral("0123abcd"));
        return good;
    }
};

}

TEST_F(CopiedProgram, MissingLibraryEndsTheProgramWithExitCodeMinusOne)
{
    const ProgramRun run = start();
    ASSERT_TRUE(run.finished);
    // Exit code -1 shows as 255, since only the low eight bits of an exit status reach the parent
    // on Linux.
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_TRUE(run.error.contains(MissingInit)) << run.error.toStdString();
}

TEST_F(CopiedProgram, MissingFunctionEndsTheProgramWithExitCodeMinusOne)
{
    putLibraryWithoutInit();
    const ProgramRun run = start();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_TRUE(run.error.contains(MissingInit)) << run.error.toStdString();
}

TEST_F(CopiedProgram, LibraryIsFoundByTheSystemSearchWhenNotBesideTheProgram)
{
    // The program keeps running with its window open once the engine answered.
    const ProgramRun run = start(QFileInfo(QStringLiteral(SCRIPTED_LIBRARY)).absolutePath(), 3000);
    // Still running after 3 seconds means the library found through LD_LIBRARY_PATH answered and
    // the window stayed open.
    EXPECT_FALSE(run.finished);
    EXPECT_FALSE(run.error.contains(QStringLiteral("运行时出错"))) << run.error.toStdString();
}

TEST_F(CopiedProgram, LibraryBesideTheProgramComesBeforeTheSystemSearch)
{
    // Each of the two libraries ends the program at its start with an exit code of its own.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LIBRARY_BESIDE_PROGRAM), folder.filePath(QStringLiteral("libmsc.so"))));
    const ProgramRun run = start(QFileInfo(QStringLiteral(LIBRARY_ON_SEARCH_PATH)).absolutePath());
    ASSERT_TRUE(run.finished);
    // The exit code tells which of the two libraries was loaded.
    EXPECT_NE(run.exitCode, EXIT_CODE_ON_SEARCH_PATH) << "the library on the search path was loaded";
    EXPECT_EQ(run.exitCode, EXIT_CODE_BESIDE_PROGRAM) << run.error.toStdString();
}

// The settings are checked before the engine is started, but the library is
// bound at window creation all the same: the program ends there, unclosed.
TEST_F(CopiedProgram, MissingLibraryEndsTheProgramAtCreationWhateverTheSettings)
{
    const struct
    {
        const char* name;
        bool libraryWithoutInit;
        const char* host;
        const char* appId;
    } cases[] = {
        {"no library, host missing", false, nullptr, "0123abcd"},
        {"no library, both missing", false, nullptr, nullptr},
        {"library without QTTSInit, identifier with a line break", true, "tts.example.org", "0123abcd\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one folder, so each case first puts or removes libmsc.so.
        if (each.libraryWithoutInit)
            putLibraryWithoutInit();
        else
            QFile::remove(folder.filePath(QStringLiteral("libmsc.so")));
        // A null value removes the variable and any other value inserts it; the environment
        // carries over from case to case.
        for (const auto& [variable, value] : {std::pair{QStringLiteral("RUFALEN_HOST"), each.host},
                                              std::pair{QStringLiteral("RUFALEN_APPID"), each.appId}})
            value ? environment.insert(variable, QString::fromLatin1(value)) : environment.remove(variable);
        const ProgramRun run = start();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_TRUE(run.error.contains(MissingInit)) << run.error.toStdString();
        // QTTSFini is absent from the error output, which shows the program ended without reaching
        // the engine's shutdown call.
        EXPECT_FALSE(run.error.contains(QStringLiteral("QTTSFini"))) << run.error.toStdString();
    }
}
