/*
 * Checks the option lists of the main window: what each list holds and selects when the window
 * opens, how an engine type pick refills the voices and a codec pick refills the compression
 * levels, and how the defaults button restores everything. PickByUser stands for a user's pick.
 * One test instead sets indices and calls the desk handlers directly.
 */
#include "DeskFixture.h"

#include "SettingLists.h"

#include <QSignalSpy>

namespace {

// The fifteen voices of engine type 2, in list order; index 14, the last, is the default wherever
// this list is filled.
const QStringList PersonalisedVoices = {
    QStringLiteral("小梅（粤语）"),
    QStringLiteral("小莉（台湾普通话）"),
    QStringLiteral("小蓉（四川话）"),
    QStringLiteral("小芸（东北话）"),
    QStringLiteral("小坤（河南话）"),
    QStringLiteral("小强（湖南话）"),
    QStringLiteral("小莹（陕西话）"),
    QStringLiteral("小芹（青年女声）"),
    QStringLiteral("小峰（青年男声）"),
    QStringLiteral("楠楠（童年女声）"),
    QStringLiteral("小佳（少年女声）"),
    QStringLiteral("天畅（青年女声）"),
    QStringLiteral("老孙（老年男声）"),
    QStringLiteral("Terry（青年女英文）"),
    QStringLiteral("艳萍（带语气）"),
};

// Builds "0" through last inclusive, so Numbers(10) has 11 entries and Numbers(7) has 8; a
// negative last gives an empty list.
QStringList Numbers(int last)
{
    QStringList numbers;
    for (int n = 0; n <= last; ++n)
        numbers << QString::number(n);
    return numbers;
}

}

TEST_F(DeskTest, WindowOpensWithEveryListFilledAndOnItsDefault)
{
    const Ui::MainWindow& f = form();
    const struct
    {
        QComboBox* list;
        QStringList items;
        int selected;
    } expected[] = {
        {f.组合框_引擎类型, {"中文合成引擎", "英文合成引擎", "个性化语音引擎"}, 2},
        {f.组合框_发音人, PersonalisedVoices, 14},
        {f.组合框_语速, Numbers(10), 6},
        {f.组合框_音量, Numbers(10), 8},
        {f.组合框_文本类型, {"普通格式文本", "ssml格式文本"}, 0},
        {f.组合框_文本编码, {"AUTO", "GB2312", "GBK", "BIG5", "UNICODE", "GB18030", "UTF8"}, 1},
        {f.组合框_背景音, {"0", "1"}, 0},
        {f.组合框_音频编码, {"raw", "amr", "amr-fx", "amr-wb", "amr-wb-fx", "speex", "speex-wb"}, 5},
        {f.组合框_压缩等级, Numbers(10), 7},
        {f.组合框_音频格式, {"audio/L16;rate=8000", "audio/L16;rate=16000"}, 1},
    };
    for (const auto& each : expected) {
        // Names the failing list by its object name, since the table rows carry no label of their
        // own.
        SCOPED_TRACE(each.list->objectName().toStdString());
        EXPECT_EQ(Items(each.list), each.items);
        EXPECT_EQ(each.list->currentIndex(), each.selected);
    }
}

TEST_F(DeskTest, PickingAnEngineTypeRefillsTheVoicesWithItsDefault)
{
    const struct
    {
        int engineType;
        QStringList voices;
        int defaultVoice;
    } cases[] = {
        {0, {"小妍(青年女声)", "小宇(青年男声)"}, 0},
        {1, {"Catherine（英文女声）", "henry（英文男声）"}, 0},
        {2, PersonalisedVoices, 14},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.engineType);
        // Moving the voice off its default first means the default index checked below can only
        // come from a refill.
        PickByUser(form().组合框_发音人, 1);
        PickByUser(form().组合框_引擎类型, each.engineType);
        EXPECT_EQ(form().组合框_引擎类型->currentIndex(), each.engineType);
        EXPECT_EQ(Items(form().组合框_发音人), each.voices);
        EXPECT_EQ(form().组合框_发音人->currentIndex(), each.defaultVoice);
    }
}

TEST_F(DeskTest, PickingTheSameEngineTypeAgainLosesThePickedVoice)
{
    PickByUser(form().组合框_发音人, 3);
    ASSERT_EQ(form().组合框_发音人->currentIndex(), 3);
    // Engine type 2 is already current, yet the voices are refilled and the pick at 3 gives way to
    // 14, so the refill follows the pick itself, not a change of index.
    PickByUser(form().组合框_引擎类型, 2);
    EXPECT_EQ(form().组合框_发音人->count(), 15);
    EXPECT_EQ(form().组合框_发音人->currentIndex(), 14);
}

TEST_F(DeskTest, PickingACodecRefillsTheLevelsOfItsFamily)
{
    // Codec 0 gets a single entry, codecs 1 to 4 share levels 0 to 7 with 5 selected, and codecs 5
    // and 6 share levels 0 to 10 with 7 selected.
    const struct
    {
        int codec;
        QStringList levels;
        int defaultLevel;
    } cases[] = {
        {0, {"无压缩"}, 0},
        {1, Numbers(7), 5},
        {2, Numbers(7), 5},
        {3, Numbers(7), 5},
        {4, Numbers(7), 5},
        {5, Numbers(10), 7},
        {6, Numbers(10), 7},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.codec);
        PickByUser(form().组合框_音频编码, each.codec);
        EXPECT_EQ(Items(form().组合框_压缩等级), each.levels);
        EXPECT_EQ(form().组合框_压缩等级->currentIndex(), each.defaultLevel);
    }
}

TEST_F(DeskTest, ThePickedLevelIsLostWhenTheLevelsAreRefilled)
{
    // Level 9 exists only in the 0 to 10 list; after codec 1 the list shrinks to 8 entries and
    // lands on its default 5.
    PickByUser(form().组合框_压缩等级, 9);
    PickByUser(form().组合框_音频编码, 1);
    EXPECT_EQ(form().组合框_压缩等级->count(), 8);
    EXPECT_EQ(form().组合框_压缩等级->currentIndex(), 5);

    // Codec 5 is picked again while current, so the level 2 picked in between gives way to 7.
    PickByUser(form().组合框_音频编码, 5);
    PickByUser(form().组合框_压缩等级, 2);
    PickByUser(form().组合框_音频编码, 5);
    EXPECT_EQ(form().组合框_压缩等级->currentIndex(), 7);
}

TEST_F(DeskTest, OtherPicksRunNoHandler)
{
    PickByUser(form().组合框_发音人, 0);
    PickByUser(form().组合框_压缩等级, 0);
    PickByUser(form().组合框_语速, 0);
    EXPECT_EQ(form().组合框_发音人->currentIndex(), 0);
    EXPECT_EQ(form().组合框_压缩等级->currentIndex(), 0);
    // Still 15 entries and index 0: these picks must not refill any list.
    EXPECT_EQ(form().组合框_发音人->count(), 15);
}

TEST_F(DeskTest, DefaultsButtonRestoresEveryListAndTwiceIsLikeOnce)
{
    PickByUser(form().组合框_引擎类型, 1);
    PickByUser(form().组合框_发音人, 1);
    PickByUser(form().组合框_音频编码, 0);
    for (QComboBox* list : {form().组合框_语速,
                            form().组合框_音量,
                            form().组合框_文本类型,
                            form().组合框_文本编码,
                            form().组合框_背景音,
                            form().组合框_音频格式})
        PickByUser(list, 0);

    // Each dependent list is refilled exactly once per click.
    QSignalSpy voicesFilled(form().组合框_发音人->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy levelsFilled(form().组合框_压缩等级->model(), &QAbstractItemModel::rowsInserted);
    form().按钮_恢复默认->click();
    // The counts equal the rows of one refill, 15 voices and 11 levels; a second refill in the
    // same click would double them.
    EXPECT_EQ(voicesFilled.count(), 15);
    EXPECT_EQ(levelsFilled.count(), 11);
    // The second click starts from the defaults themselves, and every check below must still hold.
    form().按钮_恢复默认->click();

    const Ui::MainWindow& f = form();
    EXPECT_EQ(f.组合框_引擎类型->currentText(), QStringLiteral("个性化语音引擎"));
    EXPECT_EQ(Items(f.组合框_发音人), PersonalisedVoices);
    EXPECT_EQ(f.组合框_发音人->currentIndex(), 14);
    EXPECT_EQ(f.组合框_语速->currentIndex(), 6);
    EXPECT_EQ(f.组合框_音量->currentIndex(), 8);
    EXPECT_EQ(f.组合框_文本类型->currentIndex(), 0);
    EXPECT_EQ(f.组合框_文本编码->currentIndex(), 1);
    EXPECT_EQ(f.组合框_背景音->currentIndex(), 0);
    EXPECT_EQ(f.组合框_音频编码->currentIndex(), 5);
    EXPECT_EQ(Items(f.组合框_压缩等级), Numbers(10));
    EXPECT_EQ(f.组合框_压缩等级->currentIndex(), 7);
    EXPECT_EQ(f.组合框_音频格式->currentIndex(), 1);
    // These counts show that lists without a master are not filled again on top of their items.
    EXPECT_EQ(f.组合框_语速->count(), 11);
    EXPECT_EQ(f.组合框_引擎类型->count(), 3);
}

TEST_F(DeskTest, DependentListsStayEmptyWhenTheirMasterHasNoSelection)
{
    // No pick leads to index -1, so it is set directly and both handlers are called by hand.
    form().组合框_引擎类型->setCurrentIndex(-1);
    form().组合框_音频编码->setCurrentIndex(-1);
    desk::OnEngineTypeSelected();
    desk::OnAudioCodecSelected();
    // With no master selection each dependent list ends empty with nothing selected, instead of
    // keeping its old items.
    EXPECT_EQ(form().组合框_发音人->count(), 0);
    EXPECT_EQ(form().组合框_发音人->currentIndex(), -1);
    EXPECT_EQ(form().组合框_压缩等级->count(), 0);
    EXPECT_EQ(form().组合框_压缩等级->currentIndex(), -1);
}
