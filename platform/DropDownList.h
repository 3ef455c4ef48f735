#pragma once

#include <QComboBox>

// A drop-down list that cannot be typed into and drops down to at most 160 pixels.
class DropDownList : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int DropDownHeight = 160;

    explicit DropDownList(QWidget* parent = nullptr);

    void showPopup() override;
};
