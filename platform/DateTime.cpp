/*
 * Gives the local time without its milliseconds and writes a moment as a Chinese date followed by
 * the time down to its last non-zero part.
 */
#include "DateTime.h"

namespace platform {

QDateTime CurrentDateTime()
{
    QDateTime now = QDateTime::currentDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString DateTimeToText(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString text = QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    // At 14:05:00 the seconds are 0, so the second branch adds 14时5分; 14:00:30 keeps all three
    // parts.
    if (time.second() != 0)
        text += QStringLiteral("%1时%2分%3秒").arg(time.hour()).arg(time.minute()).arg(time.second());
    else if (time.minute() != 0)
        text += QStringLiteral("%1时%2分").arg(time.hour()).arg(time.minute());
    else if (time.hour() != 0)
        text += QStringLiteral("%1时").arg(time.hour());
    return text;
}

}
