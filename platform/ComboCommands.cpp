/*
 * Wraps QComboBox calls in the run time's list semantics: indexes outside the list give -1 or an
 * empty text, and inserting into a list with nothing selected leaves nothing selected.
 */
#include "ComboCommands.h"

#include <QComboBox>

namespace platform {

int ComboInsertItem(QComboBox* list, int index, const QString& text, int itemData)
{
    // An index equal to count() is allowed and appends, which is how ComboAddItem works.
    if (index < 0 || index > list->count())
        return -1;
    const int selected = list->currentIndex();
    list->insertItem(index, text, itemData);
    // Qt selects the first item put into an empty list; the run time does not.
    if (selected == -1)
        list->setCurrentIndex(-1);
    return index;
}

int ComboAddItem(QComboBox* list, const QString& text, int itemData)
{
    return ComboInsertItem(list, list->count(), text, itemData);
}

void ComboClear(QComboBox* list)
{
    list->clear();
}

QString ComboGetItemText(QComboBox* list, int index)
{
    if (index < 0 || index >= list->count())
        return QString();
    return list->itemText(index);
}

int ComboSelectByText(QComboBox* list, const QString& text)
{
    for (int index = 0; index < list->count(); ++index) {
        // Prefix match, first hit wins: with items "Alpha" and "alps", the text "AL" selects index
        // 0.
        if (list->itemText(index).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentIndex(index);
            return index;
        }
    }
    return -1;
}

}
