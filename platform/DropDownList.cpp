#include "DropDownList.h"

#include <QAbstractItemView>
#include <QScrollBar>

DropDownList::DropDownList(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // A scrolling list view rather than a menu that pops over the box.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DropDownList::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    // Wide enough for the longest item, so no voice name is cut short.
    const int itemsWidth = view()->sizeHintForColumn(0) + view()->verticalScrollBar()->sizeHint().width() + 8;
    popup->resize(qMax(popup->width(), itemsWidth), qMin(popup->height(), DropDownHeight));
}
