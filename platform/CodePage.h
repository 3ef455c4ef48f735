#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The bytes of a text in the program's code page, the GBK family: GB18030 is
// GBK for every GBK character and loses nothing beyond it.
QByteArray ToCodePage(const QString& text);

}
