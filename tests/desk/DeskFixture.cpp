/*
 * Gives each desk test a fresh main window over the scripted engine, with example settings and a
 * cleared session id, and records every text that part 0 of the status bar receives.
 */
#include "DeskFixture.h"

#include "ProgramLife.h"

#include "EngineConfiguration.h"

#include <QAbstractItemView>
#include <QTest>

void DeskTest::SetUp()
{
    ResetScript();
    desk::SessionId.clear();
    qputenv(engine::HostVariable, ExampleHost);
    qputenv(engine::AppIdVariable, ExampleAppId);
    LoadWindow();
}

void DeskTest::TearDown()
{
    window.reset();
    desk::SessionId.clear();
}

void DeskTest::LoadWindow()
{
    window.reset();
    window = platform::LoadMainWindow(desk::MainWindowEvents());
    // Cleared and connected only after loading, so texts set during the creation event are not in
    // the history, though statusText still shows the latest one.
    statusHistory.clear();
    QObject::connect(
        form().状态条1, &StatusBar::partTextChanged, [this](int, const QString& text) { statusHistory << text; });
}

QString DeskTest::statusText() const
{
    return window->form().状态条1->partText(0);
}

void DeskTest::PickByUser(QComboBox* list, int index)
{
    // Opens the popup and clicks the item's centre, so the combo box raises activated as it does
    // for a user, unlike setCurrentIndex.
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    const QRect place = view->visualRect(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    QCoreApplication::processEvents();
}

QStringList DeskTest::Items(QComboBox* list)
{
    QStringList items;
    for (int index = 0; index < list->count(); ++index)
        items << list->itemText(index);
    return items;
}
