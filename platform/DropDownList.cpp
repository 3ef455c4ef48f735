#include "DropDownList.h"

#include <QAbstractItemView>

DropDownList::DropDownList(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setCursor(Qt::ArrowCursor);
    // A scrolling list view rather than a menu that pops over the box.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DropDownList::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup->height() > DropDownHeight)
        popup->resize(popup->width(), DropDownHeight);
}
