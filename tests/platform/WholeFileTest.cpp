/*
 * Checks that WriteWholeFile puts exactly the given bytes into a file, replaces any earlier file
 * completely, and on failure reports a reason and leaves both the earlier file and the folder as
 * they were. Each test runs in its own temporary folder, and the entry list includes hidden names,
 * so a temporary file left behind by a write would show up. One case limits how large the process
 * may let files grow, which makes a large write fail partway through.
 */
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class WholeFile : public ::testing::Test
{
protected:
    // Without the folder every path below would be meaningless, so the test stops here.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name) const { return folder.filePath(name); }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QStringList entries() const
    {
        // Hidden entries are listed too, so a leftover temporary file starting with a dot is
        // caught.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir folder;
};

// Any byte value, zeros included, as a WAV image has them.
QByteArray Binary(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37) & 0xff);
    return bytes;
}

TEST_F(WholeFile, WritesExactlyTheBytesUnderAChineseName)
{
    const QString target = path(QStringLiteral("语音2017年8月24日6时22分35秒.wav"));
    const QByteArray block = Binary(1000);
    ASSERT_TRUE(WriteWholeFile(target, block));
    EXPECT_EQ(read(target), block);
    EXPECT_EQ(entries(), QStringList{QFileInfo(target).fileName()});
}

TEST_F(WholeFile, ReplacesALongerEarlierFileCompletely)
{
    const QString target = path("speech.wav");
    put(target, QByteArray(5000, 'x'));
    // A 5000-byte file must shrink to 4 bytes, not keep its old tail.
    ASSERT_TRUE(WriteWholeFile(target, "RIFF"));
    EXPECT_EQ(read(target), QByteArray("RIFF"));
}

TEST_F(WholeFile, EmptyBlockGivesAnEmptyFile)
{
    const QString fresh = path("fresh.wav");
    ASSERT_TRUE(WriteWholeFile(fresh, QByteArray()));
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);

    const QString earlier = path("earlier.wav");
    put(earlier, "old content");
    ASSERT_TRUE(WriteWholeFile(earlier, QByteArray()));
    EXPECT_EQ(QFileInfo(earlier).size(), 0);
}

TEST_F(WholeFile, FailsWithTheReasonForAPathThatCannotBeAFile)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
    put(path("plain"), "plain");
    const struct
    {
        const char* name;
        QString path;
        QString reason;
    } cases[] = {
        {"empty path", QString(), QStringLiteral("No file name given")},
        {"missing directory", path("missing/speech.wav"), qt_error_string(ENOENT)},
        {"directory in the way", path("taken"), QStringLiteral("directory")},
        {"file where a directory should be", path("plain/speech.wav"), qt_error_string(ENOTDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(WriteWholeFile(c.path, "RIFF", &reason));
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        // The reason argument may be left out, and the call must still fail.
        EXPECT_FALSE(WriteWholeFile(c.path, "RIFF")) << "the reason is optional";
    }
    EXPECT_TRUE(QFileInfo(path("taken")).isDir());
    EXPECT_EQ(read(path("plain")), QByteArray("plain"));
    EXPECT_EQ(entries(), (QStringList{"plain", "taken"}));
    EXPECT_TRUE(QDir(path("taken")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(WholeFile, FailedWriteLeavesTheEarlierFileIntact)
{
    const QString target = path("speech.wav");
    const QByteArray earlier = Binary(300);
    put(target, earlier);

    // Files of this process may not grow past 64 KiB for the time of the write.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved limit can be restored afterwards.
    small.rlim_cur = 64 * 1024;
    // Past the limit the kernel would otherwise send SIGXFSZ and end the process; ignored, the
    // write instead fails with EFBIG.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString reason;
    const bool written = WriteWholeFile(target, Binary(1024 * 1024), &reason);
    // Restored before the checks so that a failing expectation cannot leave the limit in place for
    // later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(reason, qt_error_string(EFBIG));
    EXPECT_EQ(read(target), earlier);
    EXPECT_EQ(entries(), QStringList{"speech.wav"}) << "no temporary file stays behind";
}

}
