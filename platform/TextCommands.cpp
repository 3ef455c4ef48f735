/*
 * Thin QString helpers; the byte count converts the text with ToCodePage and counts the result,
 * and space removal drops U+0020 and the ideographic space U+3000.
 */
#include "TextCommands.h"

#include "CodePage.h"

namespace platform {

QString NumberToText(int number)
{
    return QString::number(number);
}

QString TextLeftPart(const QString& text, int count)
{
    return text.left(count);
}

QString RemoveAllSpaces(const QString& text)
{
    QString result = text;
    result.remove(QChar(u' '));
    result.remove(QChar(u'\u3000'));
    return result;
}

int TextByteCount(const QString& text)
{
    return static_cast<int>(ToCodePage(text).size());
}

}
