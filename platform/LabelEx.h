#pragma once

#include <QLabel>

// The kit's label: a plain label with the kit's own font and colours.
class LabelEx : public QLabel
{
    Q_OBJECT

public:
    explicit LabelEx(QWidget* parent = nullptr);
};
