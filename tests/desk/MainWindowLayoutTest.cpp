/*
 * Checks platform::MainWindow as it stands before any creation handler runs: each control's class,
 * parent, geometry and text from the Layout table, empty lists, the sample text in the edit box,
 * keyboard and focus behaviour, a fixed frameless size, and the WindowEx frame's drag, minimise
 * and close buttons. Plain TEST cases build their own window from a handler set that is either
 * empty or carries click callbacks. TEST_F(DeskTest, ...) cases use the fixture's window, which is
 * backed by the scripted engine. The two drag tests contrast a frame that moves the window by hand
 * with a subclass whose startSystemMove reports that the window system took the move over.
 */
#include "DeskFixture.h"

#include "CodePage.h"
#include "DropDownList.h"
#include "LabelEx.h"
#include "WindowEx.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

// One expected control: its object name, a class name checked with inherits, its parent's object
// name, its geometry relative to that parent, and its expected text.
struct ControlRow
{
    const char* name;
    const char* kind;
    const char* parent;
    // A row whose rectangle equals the whole window, QRect(0, 0, 475, 471), skips the geometry
    // check; only 窗口EX1 has it.
    QRect geometry;
    // nullptr skips the text check, while "" demands that TextOf return an empty string.
    const char* text;
};

// 28 rows: the first seven are parented to MainWindow, the other 21 (ten labels, ten DropDownLists
// and one button) to 分组框1.
const ControlRow Layout[] = {
    {"编辑框1", "QPlainTextEdit", "MainWindow", {7, 42, 461, 185}, nullptr},
    {"分组框1", "QGroupBox", "MainWindow", {7, 237, 360, 182}, "语音设置"},
    {"按钮_开始合成", "QPushButton", "MainWindow", {385, 243, 72, 24}, "开始合成"},
    {"选择框1", "QCheckBox", "MainWindow", {376, 395, 93, 16}, "保存语音文件"},
    {"标签EX1", "LabelEx", "MainWindow", {11, 422, 453, 24}, ""},
    {"状态条1", "StatusBar", "MainWindow", {3, 448, 469, 20}, nullptr},
    {"窗口EX1", "WindowEx", "MainWindow", {0, 0, 475, 471}, nullptr},
    {"标签1", "QLabel", "分组框1", {8, 24, 49, 13}, "引擎类型"},
    {"组合框_引擎类型", "DropDownList", "分组框1", {61, 21, 114, 20}, nullptr},
    {"标签5", "QLabel", "分组框1", {194, 27, 34, 13}, "发音人"},
    {"组合框_发音人", "DropDownList", "分组框1", {237, 24, 114, 20}, nullptr},
    {"标签7", "QLabel", "分组框1", {8, 50, 49, 13}, "文本编码"},
    {"组合框_文本编码", "DropDownList", "分组框1", {61, 47, 114, 20}, nullptr},
    {"标签8", "QLabel", "分组框1", {194, 52, 34, 13}, "背景音"},
    {"组合框_背景音", "DropDownList", "分组框1", {237, 49, 114, 20}, nullptr},
    {"标签6", "QLabel", "分组框1", {8, 76, 49, 13}, "文本类型"},
    {"组合框_文本类型", "DropDownList", "分组框1", {61, 73, 114, 20}, nullptr},
    {"标签3", "QLabel", "分组框1", {194, 77, 34, 13}, "语速"},
    {"组合框_语速", "DropDownList", "分组框1", {237, 74, 114, 20}, nullptr},
    {"标签10", "QLabel", "分组框1", {8, 102, 49, 13}, "音频格式"},
    {"组合框_音频格式", "DropDownList", "分组框1", {61, 99, 114, 20}, nullptr},
    {"标签4", "QLabel", "分组框1", {194, 102, 34, 13}, "音量"},
    {"组合框_音量", "DropDownList", "分组框1", {237, 99, 114, 20}, nullptr},
    {"标签9", "QLabel", "分组框1", {8, 129, 49, 13}, "音频编码"},
    {"组合框_音频编码", "DropDownList", "分组框1", {61, 126, 114, 20}, nullptr},
    {"标签2", "QLabel", "分组框1", {8, 155, 49, 13}, "压缩等级"},
    {"组合框_压缩等级", "DropDownList", "分组框1", {61, 152, 114, 20}, nullptr},
    {"按钮_恢复默认", "QPushButton", "分组框1", {273, 151, 80, 22}, "默认值"},
};

// The test below expects 57 bytes after ToCodePage, which fits the 28 full-width characters at two
// bytes each plus one byte for the trailing space.
const QString SampleText = QStringLiteral("店面大处理，卖鞋子了，老板跑了，老娘亏本大处理，最后三天 ");

// Tries label text, then button text, then group box title; QAbstractButton covers both
// QPushButton and QCheckBox, and any other widget gives an empty string.
QString TextOf(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    return QString();
}

}

// Before the creation event: the layout alone, no handler bound.
TEST(MainWindowLayout, EveryControlStandsWhereTheLayoutPutsIt)
{
    // An empty handler set binds no callbacks, so only the layout built in the constructor is
    // under test.
    platform::MainWindow window({});
    int controls = 0;
    for (const ControlRow& row : Layout) {
        SCOPED_TRACE(row.name);
        // findChild searches recursively, so the children of 分组框1 are found from the window; the
        // UTF-8 literals must go through fromUtf8 to match the object names.
        auto* control = window.findChild<QWidget*>(QString::fromUtf8(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(row.kind));
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(row.parent));
        // Skips the frame row, whose geometry FrameCoversTheWholeWindowBeneathTheControls checks
        // against the shown window instead.
        if (row.geometry != QRect(0, 0, 475, 471))
            EXPECT_EQ(control->geometry(), row.geometry);
        if (row.text)
            EXPECT_EQ(TextOf(control), QString::fromUtf8(row.text));
        ++controls;
    }
    // ASSERT_NE returns from the test on a missing control, so reaching 28 means every row was
    // found and checked.
    EXPECT_EQ(controls, 28);
}

TEST(MainWindowLayout, ListsAreEmptyDropDownsBeforeTheCreationEvent)
{
    platform::MainWindow window({});
    const auto lists = window.findChildren<DropDownList*>();
    // ASSERT so that a wrong count stops the test before the per-list checks run.
    ASSERT_EQ(lists.size(), 10);
    for (DropDownList* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->count(), 0);
        // -1 means no item is current, as a QComboBox with no items reports.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_FALSE(list->isEditable());
    }
    EXPECT_FALSE(window.form().选择框1->isChecked());
    EXPECT_TRUE(window.form().标签EX1->text().isEmpty());
    EXPECT_TRUE(window.form().状态条1->partText(0).isEmpty());
}

TEST(MainWindowLayout, EditBoxHoldsTheSampleTextAndWraps)
{
    platform::MainWindow window({});
    QPlainTextEdit* edit = window.form().编辑框1;
    EXPECT_EQ(edit->toPlainText(), SampleText);
    // Same count as explained at SampleText: 28 two-byte characters plus one space.
    EXPECT_EQ(platform::ToCodePage(edit->toPlainText()).size(), 57);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The vertical bar may show as needed; only the horizontal one is forced off, since the text
    // wraps to the widget width.
    EXPECT_NE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(edit->isReadOnly());
    // The cursor starts at position 0, the beginning of the sample text, not after it.
    EXPECT_EQ(edit->textCursor().position(), 0);
}

TEST(MainWindowLayout, EnterInTheEditBoxBreaksTheLineAndClicksNothing)
{
    // Either callback failing the test proves that neither Enter key inside the edit box reaches a
    // button.
    platform::MainWindow window({.startSynthesisClicked = [] { FAIL() << "start clicked"; },
                                 .restoreDefaultsClicked = [] { FAIL() << "defaults clicked"; }});
    // The window is shown so that focus and key events reach the edit box.
    window.show();
    QPlainTextEdit* edit = window.form().编辑框1;
    edit->setFocus();
    // Clearing first drops the sample text, so the expected string is exactly what was typed.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("c"));
    // Keypad Enter comes with KeypadModifier, as a numeric keypad sends it; like Return it must
    // insert a line break.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("ab\nc\n"));
}

TEST(MainWindowLayout, ReturnEnterAndSpacePressTheFocusedButton)
{
    int startClicks = 0;
    int defaultsClicks = 0;
    platform::MainWindow window(
        {.startSynthesisClicked = [&] { ++startClicks; }, .restoreDefaultsClicked = [&] { ++defaultsClicks; }});
    window.show();
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[]
        = {{"Return", Qt::Key_Return, {}}, {"Enter", Qt::Key_Enter, Qt::KeypadModifier}, {"Space", Qt::Key_Space, {}}};
    // Each of the two buttons gets each of the three keys, six presses in all.
    for (QPushButton* button : {window.form().按钮_开始合成, window.form().按钮_恢复默认}) {
        for (const auto& each : keys) {
            SCOPED_TRACE(each.name);
            // Both counters are zeroed before each press, so each check sees only the press just
            // made.
            startClicks = defaultsClicks = 0;
            button->setFocus();
            QTest::keyClick(button, each.key, each.modifiers);
            // Exactly one callback must fire, once: the start callback for 按钮_开始合成 and the
            // defaults callback for 按钮_恢复默认.
            const bool start = button == window.form().按钮_开始合成;
            EXPECT_EQ(startClicks, start ? 1 : 0);
            EXPECT_EQ(defaultsClicks, start ? 0 : 1);
        }
    }
}

TEST(MainWindowLayout, WindowIsFixedFramelessAndTitled)
{
    platform::MainWindow window({});
    // Size, minimum and maximum are all equal, which is what keeps the window from being resized.
    EXPECT_EQ(window.size(), QSize(475, 471));
    EXPECT_EQ(window.minimumSize(), QSize(475, 471));
    EXPECT_EQ(window.maximumSize(), QSize(475, 471));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rufalen"));
    // The frame draws its own caption because the window has no system frame, and that caption
    // must match the window title.
    EXPECT_EQ(window.form().窗口EX1->caption(), QStringLiteral("Rufalen"));
}

TEST(MainWindowLayout, FrameCoversTheWholeWindowBeneathTheControls)
{
    platform::MainWindow window({});
    window.show();
    WindowEx* frame = window.form().窗口EX1;
    // The frame fills the whole window rectangle, (0, 0, 475, 471).
    EXPECT_EQ(frame->geometry(), window.rect());
    // The frame is lowest: the controls are drawn over it, the title strip is its own.
    EXPECT_EQ(window.childAt(100, 100), window.form().编辑框1->viewport());
    // At (100, 10) no control lies over the frame, because the edit box starts at y = 42; at (100,
    // 100) the edit box, at {7, 42, 461, 185}, covers it.
    EXPECT_EQ(window.childAt(100, 10), frame);
}

TEST(MainWindowLayout, HandPointerOverButtonsAndCheckBoxOnly)
{
    platform::MainWindow window({});
    const Ui::MainWindow& form = window.form();
    // Each pointer is cast to QWidget* so the initializer list has a single element type.
    for (QWidget* control : {static_cast<QWidget*>(form.按钮_开始合成),
                             static_cast<QWidget*>(form.按钮_恢复默认),
                             static_cast<QWidget*>(form.选择框1)})
        EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(form.组合框_语速->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(form.编辑框1->cursor().shape(), Qt::PointingHandCursor);
}

TEST(MainWindowLayout, TabVisitsTheFocusableControlsOnly)
{
    platform::MainWindow window({});
    window.show();
    // Walks the focus chain from the edit box until it comes back round, keeping only widgets that
    // accept Tab focus and are visible within the window; the set ignores repeats.
    QWidget* first = window.form().编辑框1;
    first->setFocus();
    QSet<QString> visited;
    QWidget* current = first;
    do {
        visited << current->objectName();
        current = current->nextInFocusChain();
        while (!(current->focusPolicy() & Qt::TabFocus) || !current->isVisibleTo(&window))
            current = current->nextInFocusChain();
    } while (current != first);
    // 14 matches the edit box, the two push buttons, the check box and the ten lists.
    EXPECT_EQ(visited.size(), 14);
    EXPECT_TRUE(visited.contains(QStringLiteral("按钮_开始合成")));
    EXPECT_TRUE(visited.contains(QStringLiteral("组合框_压缩等级")));
    EXPECT_FALSE(visited.contains(QStringLiteral("状态条1")));
    // With tabChangesFocus set, Tab in the edit box moves focus instead of typing a tab character,
    // so the walk above matches what the keyboard does.
    EXPECT_TRUE(window.form().编辑框1->tabChangesFocus());
}

TEST(MainWindowLayout, StatusBarHasOnePartAndNoSizeGrip)
{
    platform::MainWindow window({});
    StatusBar* bar = window.form().状态条1;
    EXPECT_FALSE(bar->isSizeGripEnabled());
    // Part 1 does not exist on a one-part bar, so setting it is ignored and it reads back empty.
    StatusBarSetText(bar, 0, QStringLiteral("x"));
    StatusBarSetText(bar, 1, QStringLiteral("y"));
    EXPECT_EQ(bar->partText(0), QStringLiteral("x"));
    EXPECT_TRUE(bar->partText(1).isEmpty());
}

TEST_F(DeskTest, WindowOpensCentredOnTheScreen)
{
    const QRect screen = window->screen()->geometry();
    // Integer division centres the window; on a 1920×1080 screen it lands at ((1920 − 475) / 2,
    // (1080 − 471) / 2) = (722, 304).
    EXPECT_EQ(window->pos(), QPoint((screen.width() - 475) / 2, (screen.height() - 471) / 2));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DeskTest, FrameCloseButtonClosesLikeTheWindowManager)
{
    // The close button is taken to be the frame's last QToolButton; the tooltip assertion checks
    // that assumption before the click.
    auto* closeButton = form().窗口EX1->findChildren<QToolButton*>().last();
    ASSERT_EQ(closeButton->toolTip(), QStringLiteral("Close"));
    closeButton->click();
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isVisible());
    // The click must close the window through the normal close path: the engine sees only the
    // QTTSInit from creation and the QTTSFini from closing.
    EXPECT_EQ(Script().functionsCalled(), (std::vector<std::string>{"QTTSInit", "QTTSFini"}));
}

TEST_F(DeskTest, ListDropsDownToAtMost160Pixels)
{
    QComboBox* voices = form().组合框_发音人;
    voices->showPopup();
    // The popup's height is read from the view's top-level window while it is shown, then the
    // popup is hidden before the checks.
    const int dropped = voices->view()->window()->height();
    voices->hidePopup();
    EXPECT_LE(dropped, 160);
    // Above 100 pixels shows the list really dropped down, rather than opening as a tiny popup.
    EXPECT_GT(dropped, 100);
}

// Where the window system cannot move the window (as here), the frame moves it itself.
TEST(MainWindowLayout, DraggingTheTitleStripMovesTheWindow)
{
    platform::MainWindow window({});
    // The window is moved before it is shown, so the start position is known and free of the
    // window system.
    window.move(100, 100);
    window.show();
    WindowEx* frame = window.form().窗口EX1;
    const QPoint before = window.pos();
    // Press at (100, 10) inside the title strip and release at (140, 30): the window must move by
    // the same (40, 20).
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(frame, QPoint(140, 30));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(140, 30));
    EXPECT_EQ(window.pos(), before + QPoint(40, 20));

    // Below the strip the frame does not drag.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(5, 200));
    // The second drag starts at y = 200, below the strip, so the position stays where the first
    // drag left it.
    QTest::mouseMove(frame, QPoint(45, 220));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(45, 220));
    EXPECT_EQ(window.pos(), before + QPoint(40, 20));
}

namespace {

// A frame on a window system that takes the move over, as a Wayland desktop does.
class SystemMovedFrame : public WindowEx
{
public:
    using WindowEx::WindowEx;
    // Counts how many times the frame handed a drag to the window system.
    int systemMoves = 0;

protected:
    // Returning true tells the frame the window system took the move over, so it must not also
    // move the window by hand.
    bool startSystemMove() override
    {
        ++systemMoves;
        return true;
    }
};

}

TEST(MainWindowLayout, DraggingTheTitleStripLeavesTheMoveToTheWindowSystem)
{
    // A plain QWidget stands in for the main window so the subclassed frame can be put in
    // directly.
    QWidget window;
    window.resize(475, 471);
    auto* frame = new SystemMovedFrame(&window);
    window.move(100, 100);
    window.show();
    const QPoint before = window.pos();
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(frame, QPoint(140, 30));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(140, 30));
    EXPECT_EQ(frame->systemMoves, 1);
    // The same 40-by-20 drag leaves the position unchanged, because the system move was reported
    // as done.
    EXPECT_EQ(window.pos(), before) << "moved twice: by the window system and by hand";

    // Below the strip and with the right button nothing is moved.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(5, 200));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(5, 200));
    // A right-button press inside the strip must not start a system move either.
    QTest::mousePress(frame, Qt::RightButton, {}, QPoint(100, 10));
    QTest::mouseRelease(frame, Qt::RightButton, {}, QPoint(100, 10));
    EXPECT_EQ(frame->systemMoves, 1);
}

TEST(MainWindowLayout, FrameMinimisesTheWindow)
{
    platform::MainWindow window({});
    window.show();
    // The minimise button is taken to be the frame's first QToolButton; the tooltip assertion
    // checks that.
    auto* minimiseButton = window.form().窗口EX1->findChildren<QToolButton*>().first();
    ASSERT_EQ(minimiseButton->toolTip(), QStringLiteral("Minimise"));
    minimiseButton->click();
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    // Minimising must not go through the close path.
    EXPECT_FALSE(window.isClosed());
}
