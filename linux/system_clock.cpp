/*
 * Reads the local time through Qt and writes dates in the short format of the system's locale.
 */
#include "system_clock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace orvalis::linux_app {

LocalDateTime SystemClock::Now() const {
    // Read once, so that date and time belong to the same instant: two reads around midnight could
    // pair the old day with 00:00.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {.year = static_cast<std::uint16_t>(date.year()),
            .month = static_cast<std::uint16_t>(date.month()),
            .day = static_cast<std::uint16_t>(date.day()),
            .hour = static_cast<std::uint16_t>(time.hour()),
            .minute = static_cast<std::uint16_t>(time.minute()),
            .second = static_cast<std::uint16_t>(time.second()),
            .millisecond = static_cast<std::uint16_t>(time.msec())};
}

std::string SystemClock::ShortDate(const LocalDateTime& when) const {
    const QDate date(when.year, when.month, when.day);
    // An impossible date, such as 31 February, gives an empty string.
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

}  // namespace orvalis::linux_app
