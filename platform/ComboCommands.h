#pragma once

#include <QString>

class QComboBox;

// List commands with the run time's semantics: none of them raises the
// list's item-selected event, and putting items in never selects one.
namespace platform {

// Puts an item at the index, shifting later items down; its index, or -1.
int ComboInsertItem(QComboBox* list, int index, const QString& text, int itemData = 0);

// Appends an item; its index, or -1.
int ComboAddItem(QComboBox* list, const QString& text, int itemData = 0);

// Removes every item; nothing is selected afterwards.
void ComboClear(QComboBox* list);

// The item's text; the empty text for an index outside the list, -1 included.
QString ComboGetItemText(QComboBox* list, int index);

// Selects the first item whose text begins with the text, ignoring case, and
// returns its index; with no match, -1 and the selection stays.
int ComboSelectByText(QComboBox* list, const QString& text);

}
