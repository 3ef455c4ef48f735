#pragma once

#include "ScriptedEngine.h"

#include "WindowFramework.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline constexpr const char* ExampleHost = "tts.example.org";
inline constexpr const char* ExampleAppId = "0123abcd";

// The real main window with the desk's handlers bound, over the scripted engine.
class DeskTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window; its creation event starts the scripted engine.
    void LoadWindow();

    Ui::MainWindow& form() { return window->form(); }
    QString statusText() const;

    // Picks the item the way a user does: opens the list and clicks the item.
    static void PickByUser(QComboBox* list, int index);
    static QStringList Items(QComboBox* list);

    std::unique_ptr<platform::MainWindow> window;
    QStringList statusHistory;
};
