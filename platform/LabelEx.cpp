/*
 * Sets the kit's label colour and left, vertically centred alignment at construction.
 */
#include "LabelEx.h"

LabelEx::LabelEx(QWidget* parent)
    : QLabel(parent)
{
    setStyleSheet(QStringLiteral("color: rgb(30, 60, 100);"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
