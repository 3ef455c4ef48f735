#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// The local date and time now, in whole seconds.
QDateTime CurrentDateTime();

// "%d年%d月%d日" followed by the time: "%d时%d分%d秒", or "%d时%d分" when
// the seconds are 0, or "%d时" when minutes and seconds are 0, or nothing at midnight.
QString DateTimeToText(const QDateTime& moment);

}
