/*
 * Tests the Combo* command functions on a DropDownList. The fixture fills the list through
 * ComboAddItem and reads it back by index, and it spies on activated and textActivated. TearDown
 * checks that no command raised a user-selection signal. The tests cover case-insensitive prefix
 * selection, insertion by index, out-of-range reads, clearing, and the cap on the drop-down's
 * height.
 */
#include "ComboCommands.h"
#include "DropDownList.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A drop-down list that checks, after every test, that no command raised an item-selected event.
class ListCommands : public ::testing::Test
{
protected:
    // Checks that the spies are bound to real signals, so the zero counts checked in TearDown mean
    // something.
    void SetUp() override
    {
        ASSERT_TRUE(activated.isValid());
        ASSERT_TRUE(textActivated.isValid());
    }

    void TearDown() override
    {
        EXPECT_EQ(activated.count(), 0);
        EXPECT_EQ(textActivated.count(), 0);
    }

    // Builds the list through the command under test rather than through QComboBox directly.
    void fill(const QStringList& texts)
    {
        for (const QString& text : texts)
            ComboAddItem(&list, text);
    }

    QStringList items() const
    {
        QStringList texts;
        for (int index = 0; index < list.count(); ++index)
            texts << list.itemText(index);
        return texts;
    }

    DropDownList list;
    QSignalSpy activated{&list, &QComboBox::activated};
    QSignalSpy textActivated{&list, &QComboBox::textActivated};
};

// Gives "0" up to "last", so Numbers(10) has eleven items in which "1" and "10" share a prefix.
QStringList Numbers(int last)
{
    QStringList texts;
    for (int n = 0; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

struct SelectCase
{
    const char* name;
    QStringList items;
    QString text;
    int expected;
};

TEST_F(ListCommands, SelectByTextTakesTheFirstItemFromTheTopThatBeginsWithTheTextIgnoringCase)
{
    const QStringList codecs{"raw16k", "raw8k", "amr", "amr-wb", "amr-wb-fx", "speex", "speex-wb"};
    // The first item from the top that begins with the text wins. "1" lands on index 1 before
    // "10", and "speex" picks "speex-wb" at 0 when that comes first.
    const SelectCase cases[] = {
        {"exact text before a longer one", codecs, "speex", 5},
        {"longer text only", codecs, "speex-wb", 6},
        {"prefix takes the earlier longer item", {"speex-wb", "speex"}, "speex", 0},
        {"upper case", codecs, "SPE", 5},
        {"mixed case whole text", codecs, "Speex-WB", 6},
        {"6 among 0 to 10", Numbers(10), "6", 6},
        {"1 lands before 10", Numbers(10), "1", 1},
        {"10 among 0 to 10", Numbers(10), "10", 10},
        {"Chinese text", {"中文合成引擎", "英文合成引擎", "个性化语音引擎"}, "个性化语音引擎", 2},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        ComboClear(&list);
        fill(c.items);
        EXPECT_EQ(ComboSelectByText(&list, c.text), c.expected);
        // The returned index and the new selection must agree.
        EXPECT_EQ(list.currentIndex(), c.expected);
    }
}

TEST_F(ListCommands, SelectByTextWithoutMatchReturnsMinusOneAndKeepsTheSelection)
{
    fill({"raw", "speex", "speex-wb", "amr"});
    // "speex-wbx" is longer than every item, and "aspeex" contains "speex" without beginning with
    // it, so none of these texts match.
    for (const char* text : {"opus", "speex-wbx", "aspeex"}) {
        SCOPED_TRACE(text);
        list.setCurrentIndex(3);
        EXPECT_EQ(ComboSelectByText(&list, QString::fromUtf8(text)), -1);
        EXPECT_EQ(list.currentIndex(), 3);
    }

    // A list with no selection keeps none when nothing matches.
    list.setCurrentIndex(-1);
    EXPECT_EQ(ComboSelectByText(&list, "opus"), -1);
    EXPECT_EQ(list.currentIndex(), -1);

    // An empty list matches nothing.
    ComboClear(&list);
    EXPECT_EQ(ComboSelectByText(&list, "raw"), -1);
    EXPECT_EQ(list.currentIndex(), -1);
}

TEST_F(ListCommands, PuttingItemsIntoAnEmptyListSelectsNone)
{
    // A plain QComboBox selects the first item put into an empty list, and these commands must
    // not.
    EXPECT_EQ(ComboInsertItem(&list, 0, "中文合成引擎"), 0);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(ComboInsertItem(&list, 1, "英文合成引擎"), 1);
    EXPECT_EQ(ComboAddItem(&list, "个性化语音引擎"), 2);
    EXPECT_EQ(list.currentIndex(), -1);

    ComboClear(&list);
    EXPECT_EQ(ComboAddItem(&list, "无压缩"), 0);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(items(), QStringList{"无压缩"});
}

TEST_F(ListCommands, InsertPutsTheItemAtTheIndexAndShiftsLaterItems)
{
    fill({"a", "b", "c"});
    ComboSelectByText(&list, "c");

    EXPECT_EQ(ComboInsertItem(&list, 1, "x"), 1);
    EXPECT_EQ(items(), (QStringList{"a", "x", "b", "c"}));
    // The inserted item carries 0 as its data.
    EXPECT_EQ(list.itemData(1), QVariant(0));
    // The selection stays on the same item, which has moved down.
    EXPECT_EQ(list.currentIndex(), 3);
    EXPECT_EQ(list.currentText(), "c");

    EXPECT_EQ(ComboInsertItem(&list, 0, "first"), 0);
    // An index equal to the count appends, here at 5.
    EXPECT_EQ(ComboInsertItem(&list, list.count(), "last"), 5);
    EXPECT_EQ(items(), (QStringList{"first", "a", "x", "b", "c", "last"}));
}

TEST_F(ListCommands, InsertOutsideTheListPutsNothingIn)
{
    fill({"a", "b"});
    // On a two-item list only 0 to 2 are valid insert positions, so -1 and 3 are refused with -1.
    EXPECT_EQ(ComboInsertItem(&list, -1, "x"), -1);
    EXPECT_EQ(ComboInsertItem(&list, 3, "x"), -1);
    EXPECT_EQ(items(), (QStringList{"a", "b"}));
}

TEST_F(ListCommands, GetItemTextGivesTheEmptyTextOutsideTheList)
{
    fill({"speex", "speex-wb"});
    EXPECT_EQ(ComboGetItemText(&list, 0), "speex");
    EXPECT_EQ(ComboGetItemText(&list, 1), "speex-wb");
    // Indexes below 0 and at or past the count both read as empty.
    for (int index : {-1, -5, 2, 3}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(ComboGetItemText(&list, index).isEmpty());
    }
    // The selected index of a list without selection reads as the empty text.
    EXPECT_TRUE(ComboGetItemText(&list, list.currentIndex()).isEmpty());
}

TEST_F(ListCommands, ClearRemovesEveryItemAndLeavesNothingSelected)
{
    fill(Numbers(10));
    ComboSelectByText(&list, "7");
    ASSERT_EQ(list.currentIndex(), 7);

    ComboClear(&list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_TRUE(ComboGetItemText(&list, 0).isEmpty());
}

// With 40 items and 40 visible items allowed, the popup would grow past DropDownHeight unless the
// list caps it itself. The list is shown first so that the popup has a window to measure.
TEST(DropDownList, CannotBeTypedIntoAndDropsDownToAtMostItsHeight)
{
    DropDownList list;
    EXPECT_FALSE(list.isEditable());
    for (int n = 0; n < 40; ++n)
        ComboAddItem(&list, QString::number(n));
    list.setMaxVisibleItems(40);
    list.show();
    list.showPopup();
    EXPECT_LE(list.view()->window()->height(), DropDownList::DropDownHeight);
    list.hidePopup();
}

}
