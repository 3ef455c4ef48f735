// Where a saved synthesis lands and what it is called. The desk tests run in a
// time zone other than UTC and from a folder other than their program's own.

#include "DeskFixture.h"

#include "AudioCollection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Saved files are found by this name pattern only.
const QStringList SavedPattern = {QStringLiteral("语音*.wav")};

// The folder is taken by value, so removing files does not touch the fixture's const members.
void RemoveSavedFiles(QDir folder)
{
    for (const QString& name : folder.entryList(SavedPattern, QDir::Files))
        folder.remove(name);
}

// The local date and time a saved file's name stands for; invalid when it is no such name.
QDateTime MomentNamed(const QString& name)
{
    // Year, month and day are required; hours, minutes and seconds are optional and nested, so
    // minutes come only after hours and seconds only after minutes.
    static const QRegularExpression form(
        QStringLiteral("^语音(\\d+)年(\\d+)月(\\d+)日(?:(\\d+)时(?:(\\d+)分(?:(\\d+)秒)?)?)?\\.wav$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return {};
    // A group that did not match captures an empty string, and toInt turns it into 0; so
    // "语音2017年8月24日10时.wav" reads as 2017-08-24 10:00:00.
    const auto number = [&match](int part) { return match.captured(part).toInt(); };
    return QDateTime(QDate(number(1), number(2), number(3)), QTime(number(4), number(5), number(6)));
}

class SavedFile : public DeskTest
{
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // The two folders must differ, or the check that nothing lands in the working folder would
        // prove nothing.
        ASSERT_NE(programFolder, workingFolder) << "the desk tests must run from another folder";
        // Saving is turned on, so every start click writes a file.
        form().选择框1->setChecked(true);
    }

    void TearDown() override
    {
        // Both folders are cleaned, so a file saved in the wrong place does not leak into later
        // tests.
        RemoveSavedFiles(programFolder);
        RemoveSavedFiles(workingFolder);
        DeskTest::TearDown();
    }

    // Drops the first four characters of the label, which come before the file name.
    QString savedName() { return form().标签EX1->text().mid(4); }

    const QDir programFolder{QCoreApplication::applicationDirPath()};
    const QDir workingFolder{QDir::currentPath()};
};

}

// Trailing zero parts are left out, but a zero in the middle stays: "10时0分5秒". A zero hour is kept
// when minutes or seconds follow, and midnight gives the date alone.
TEST(WavFileName, LeavesOutTrailingZeroPartsOfTheTime)
{
    const struct
    {
        QTime time;
        const char* name;
    } cases[] = {
        {{6, 22, 35}, "语音2017年8月24日6时22分35秒.wav"},
        {{10, 0, 5}, "语音2017年8月24日10时0分5秒.wav"},
        {{10, 5, 0}, "语音2017年8月24日10时5分.wav"},
        {{0, 5, 0}, "语音2017年8月24日0时5分.wav"},
        {{10, 0, 0}, "语音2017年8月24日10时.wav"},
        {{0, 0, 7}, "语音2017年8月24日0时0分7秒.wav"},
        {{0, 0, 0}, "语音2017年8月24日.wav"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(desk::WavFileName(QDateTime(QDate(2017, 8, 24), each.time)), QString::fromUtf8(each.name));
}

TEST_F(SavedFile, IsNamedAfterTheLocalTimeOfTheSave)
{
    // Names carry whole seconds only, so a save at 10:00:00.800 is named 10:00:00, which can be
    // earlier than a clock read just before the click; moving back 999 ms allows for that
    // truncation.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
    // With a non-zero offset, a name built from UTC rather than local time falls outside [before,
    // after].
    ASSERT_NE(before.offsetFromUtc(), 0) << "the desk tests must run in a time zone other than UTC";
    form().按钮_开始合成->click();
    const QDateTime after = QDateTime::currentDateTime();

    const QDateTime named = MomentNamed(savedName());
    ASSERT_TRUE(named.isValid()) << savedName().toStdString();
    EXPECT_GE(named, before) << named.toString(Qt::ISODate).toStdString();
    EXPECT_LE(named, after) << named.toString(Qt::ISODate).toStdString();
}

TEST_F(SavedFile, LandsInTheProgramsFolderNotInTheWorkingFolder)
{
    form().按钮_开始合成->click();
    ASSERT_FALSE(savedName().isEmpty());
    EXPECT_TRUE(programFolder.exists(savedName()));
    // The working folder holds no saved file at all, not merely not this one.
    EXPECT_TRUE(workingFolder.entryList(SavedPattern, QDir::Files).isEmpty());
}
