/*
 * Tests DateTimeToText, which writes a date and time with a marker after each part and drops the
 * zero parts at the end of the time. It also tests CurrentDateTime, which gives the local time cut
 * to whole seconds.
 */
#include "DateTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(DateTimeToText, LeavesOutTrailingZeroPartsOfTheTime)
{
    // Only trailing zero parts go: a zero hour before a non-zero minute stays, a zero minute
    // between a non-zero hour and second stays, and an all-zero time leaves just the date.
    const struct
    {
        QDate date;
        QTime time;
        const char* expected;
    } cases[] = {
        {{2017, 8, 24}, {6, 22, 35}, "2017年8月24日6时22分35秒"},
        {{2017, 8, 24}, {10, 0, 5}, "2017年8月24日10时0分5秒"},
        {{2017, 8, 24}, {10, 5, 0}, "2017年8月24日10时5分"},
        {{2017, 8, 24}, {0, 5, 0}, "2017年8月24日0时5分"},
        {{2017, 8, 24}, {10, 0, 0}, "2017年8月24日10时"},
        {{2017, 8, 24}, {0, 0, 7}, "2017年8月24日0时0分7秒"},
        {{2017, 8, 24}, {0, 0, 0}, "2017年8月24日"},
        {{2024, 1, 5}, {3, 4, 5}, "2024年1月5日3时4分5秒"},
        {{2023, 12, 31}, {23, 59, 59}, "2023年12月31日23时59分59秒"},
        {{2024, 2, 9}, {0, 0, 0}, "2024年2月9日"},
    };
    for (const auto& c : cases) {
        // Labels a failure with the case that broke.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DateTimeToText(QDateTime(c.date, c.time)), QString::fromUtf8(c.expected));
    }
}

TEST(CurrentDateTime, IsLocalTimeNowInWholeSeconds)
{
    // The lower bound is a second earlier, because cutting to whole seconds can put the result up
    // to almost a second before the moment it was taken.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    const QDateTime now = CurrentDateTime();
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_GT(now, before);
    EXPECT_LE(now, after);
}

}
