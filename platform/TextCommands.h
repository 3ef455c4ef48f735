#pragma once

#include <QString>

namespace platform {

// The decimal form of a number ("%d").
QString NumberToText(int number);

// The first `count` characters of a text, or the whole text when it is shorter.
QString TextLeftPart(const QString& text, int count);

// The text without its ASCII and full-width spaces; tabs and line breaks stay.
QString RemoveAllSpaces(const QString& text);

// The number of bytes the text takes in the program's code page.
int TextByteCount(const QString& text);

}
