/*
 * Tests StatusBar, which has a single text label and no size grip. StatusBarSetText writes only
 * part 0, so any other part index changes nothing and reads back empty.
 */
#include "StatusBar.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(StatusBar, HasOnePartWithoutSizeGrip)
{
    StatusBar bar;
    EXPECT_FALSE(bar.isSizeGripEnabled());
    EXPECT_EQ(bar.findChildren<QLabel*>().size(), 1);
}

TEST(StatusBar, SetTextReplacesTheFirstPartOnly)
{
    StatusBar bar;
    // The label is kept so that later checks prove the text goes into this same label and no new
    // one is made.
    const QLabel* part = bar.findChild<QLabel*>();
    ASSERT_NE(part, nullptr);

    StatusBarSetText(&bar, 0, QStringLiteral("初始化失败"));
    StatusBarSetText(&bar, 0, QStringLiteral("语音已合成"));
    EXPECT_EQ(part->text(), QStringLiteral("语音已合成"));
    EXPECT_EQ(bar.partText(0), QStringLiteral("语音已合成"));

    StatusBarSetText(&bar, 1, QStringLiteral("发送转换文本失败"));
    EXPECT_EQ(part->text(), QStringLiteral("语音已合成"));
    EXPECT_TRUE(bar.partText(1).isEmpty());
    EXPECT_EQ(bar.findChildren<QLabel*>().size(), 1);
}

}
