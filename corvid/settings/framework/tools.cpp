/*
 * Converts between Qt types and the device library's dates, durations, logos and strings, and
 * holds small helpers for weekdays, exception texts and nested view updates. The functions keep no
 * state; out-of-range date, time and duration parts are passed on so that the library's
 * constructors can refuse them. Logos go through toMonochrome() and toQImage(), which agree on
 * transparency as the mark of an empty dot, while the toLogoImage() pair works on palette indexes.
 */
#include "corvid/settings/framework/tools.h"

#include "corvid/web/soap/common.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception.h"

#include <QLocale>
#include <QStringList>

#include <stdexcept>

namespace {

// An invalid QDate/QTime gives out-of-range fields, which the device
// constructors refuse; casting keeps negative values out of range instead
// of wrapping them into range (the rule of the core's date conversions).
int settingsToolsField(int value, int limit) {
    // With limit 255, both -1 and 300 become 255 and 12 stays 12; a plain cast would turn 300 into
    // a plausible 44.
    return value < 0 || value > limit ? limit : value;
}

// The locale's first weekday in the form the parse takes: "0" Monday to
// "6" Sunday; false when the locale gives none.
bool settingsToolsLocaleFirstDay(QString* text) {
    const int day = int(QLocale::system().firstDayOfWeek()); // 1 Monday .. 7 Sunday
    if (day < 1 || day > 7)
        return false;
    *text = QString::number(day - 1);
    return true;
}

} // namespace

namespace Tools {

Orvo::Date toOrvoDate(const QDate& date) {
    return Orvo::Date(date.year(), static_cast<unsigned char>(settingsToolsField(date.month(), 255)),
                      static_cast<unsigned short>(settingsToolsField(date.day(), 65535)));
}

Orvo::Time toOrvoTime(const QTime& time) {
    return Orvo::Time(static_cast<unsigned char>(settingsToolsField(time.hour(), 255)),
                      static_cast<unsigned char>(settingsToolsField(time.minute(), 255)),
                      static_cast<unsigned char>(settingsToolsField(time.second(), 255)));
}

Orvo::DateTime toOrvoDateTime(const QDateTime& dateTime) {
    return Common::toOrvoDateTime(dateTime);
}

QDateTime toQDateTime(const Orvo::DateTime& dateTime) {
    return Common::toQDateTime(dateTime);
}

TimeSpan toTimeSpan(const Orvo::Duration& duration) {
    // Days beyond 2^31 - 1 wrap like the signed argument they travel in.
    return TimeSpan(0, static_cast<std::int32_t>(duration.days()), duration.hours(),
                    duration.minutes(), duration.seconds(), duration.milliseconds());
}

Orvo::Duration toOrvoDuration(const TimeSpan& span) {
    // Division truncates toward zero: 36 hours give 1 day, and the other 12 hours have to come
    // from hours().
    const std::int64_t days = span.totalMilliseconds() / TimeSpan::kDayMs;
    // Negative parts become large unsigned values, which the duration's
    // constructor refuses.
    return Orvo::Duration(static_cast<unsigned int>(days), static_cast<unsigned char>(span.hours()),
                          static_cast<unsigned char>(span.minutes()),
                          static_cast<unsigned char>(span.seconds()),
                          static_cast<unsigned short>(span.milliseconds()));
}

// Counts the time since the start of year 1, taking each full year before the date as the fixed
// kYearMs; only the months of the date's own year follow the calendar.
TimeSpan toTimeSpan(const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const int year = date.year();
    const std::int64_t a = year < 0 ? -std::int64_t(year) : std::int64_t(year);
    std::int64_t days = 0;
    // Adds the months already completed: for 1 March 2023 that is 31 + 28 = 59 days, for 1 March
    // 2024 it is 60.
    for (int month = 1; month < date.month(); ++month)
        days += QDate(year, month, 1).daysInMonth();
    days += date.day() - 1;
    std::int64_t ms = (a - 1) * TimeSpan::kYearMs + days * TimeSpan::kDayMs;
    if (year <= 0)
        ms = -ms;
    // Added after the sign change, so the time of day counts forward for negative years too.
    ms += std::int64_t(time.hour()) * TimeSpan::kHourMs + std::int64_t(time.minute()) * TimeSpan::kMinuteMs +
          std::int64_t(time.second()) * TimeSpan::kSecondMs + time.msec();
    return TimeSpan(ms);
}

// Centres the image on the target without scaling it; what sticks out is cut off.
Orvo::Logo::Monochrome toMonochrome(const QImage& image, const QSize& target) {
    QSize size = target;
    // A target without a positive width and height, such as a default QSize, means the image's own
    // size.
    if (size.width() <= 0 || size.height() <= 0)
        size = image.size();
    Orvo::Logo::Monochrome result(static_cast<unsigned int>(size.width()),
                                  static_cast<unsigned int>(size.height()));
    // An image 100 wide on a target of 128 gets dx = 14. One 140 wide gets -6, so its columns 0 to
    // 5 and 134 to 139 are dropped.
    const int dx = (size.width() - image.width()) / 2;
    const int dy = (size.height() - image.height()) / 2;
    for (int y = 0; y < image.height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= size.height())
            continue;
        for (int x = 0; x < image.width(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= size.width())
                continue;
            // pixel() returns 0xAARRGGBB, so this tests for an alpha above 0 and ignores the
            // colour: opaque white sets a dot just as black does.
            if (image.pixel(x, y) > 0x00FFFFFFu)
                result.pixel(static_cast<unsigned int>(tx), static_cast<unsigned int>(ty), true);
        }
    }
    return result;
}

QImage toQImage(const Orvo::Logo::Monochrome& logo) {
    QImage image(int(logo.width()), int(logo.height()), QImage::Format_MonoLSB);
    // Index 0 is fully transparent and index 1 opaque black, so toMonochrome() reads the same dots
    // back from this image.
    image.setColorTable({0x00000000u, 0xFF000000u});
    image.fill(0);
    for (unsigned int y = 0; y < logo.height(); ++y)
        for (unsigned int x = 0; x < logo.width(); ++x)
            if (logo.pixel(x, y))
                image.setPixel(int(x), int(y), 1);
    return image;
}

// Makes each pixel that is not fully transparent opaque black and the rest transparent; brightness
// plays no part.
QImage toBlackAndWhite(const QImage& image) {
    return toQImage(toMonochrome(image));
}

QImage toLogoImage(const Orvo::Logo::Monochrome& logo) {
    QImage image(int(logo.width()), int(logo.height()), QImage::Format_Mono);
    // The indexes run opposite to toQImage(): 1 is the background and 0 a set dot.
    image.fill(1);
    for (unsigned int y = 0; y < logo.height(); ++y)
        for (unsigned int x = 0; x < logo.width(); ++x)
            if (logo.pixel(x, y))
                image.setPixel(int(x), int(y), 0);
    return image;
}

// Reads palette indexes, not colours, so the image must be in an indexed format; pixelIndex() has
// no meaning for 32-bit images.
Orvo::Logo::Monochrome fromLogoImage(const QImage& image) {
    Orvo::Logo::Monochrome result(static_cast<unsigned int>(image.width()),
                                  static_cast<unsigned int>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelIndex(x, y) != 0)
                result.pixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y), true);
    return result;
}

// Takes each wchar_t as one UTF-16 unit, so values must fit in 16 bits. A surrogate pair passes as
// two units, and toStdWString() gives the same two back.
QString toQString(const std::wstring& text) {
    QString result;
    result.reserve(int(text.size()));
    for (wchar_t c : text)
        result.append(QChar(static_cast<ushort>(c)));
    return result;
}

QString toQString(wchar_t character) {
    return QString(QChar(static_cast<ushort>(character)));
}

std::wstring toStdWString(const QString& text) {
    std::wstring result;
    result.reserve(std::size_t(text.size()));
    for (QChar c : text)
        result.push_back(static_cast<wchar_t>(c.unicode()));
    return result;
}

wchar_t firstChar(const QString& text) {
    // at(0) requires a non-empty string, so empty text is turned into an exception that the caller
    // can catch.
    if (text.isEmpty())
        throw std::out_of_range("firstChar: empty text");
    return static_cast<wchar_t>(text.at(0).unicode());
}

// Shifts "0" to "6" to 1 (Monday) to 7 (Sunday); text that is no number gives Monday. The range is
// left to the caller: "9" would give 10.
quint8 firstDayOfWeekFromText(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return 1;
    return static_cast<quint8>(value + 1);
}

quint8 firstDayOfWeek() {
    QString text;
    if (!settingsToolsLocaleFirstDay(&text))
        return 1;
    return firstDayOfWeekFromText(text);
}

// Joins the names along the cause chain, outermost first, as in "outer; inner".
QString exceptionMessage(const Orvo::Exception::Abstract& e) {
    QStringList names;
    for (const Orvo::Exception::Abstract* link = &e; link; link = link->cause())
        names.append(QString::fromLocal8Bit(link->name()));
    return names.join(QStringLiteral("; "));
}

View::~View() = default;

void View::beginUpdate() {
    // m_updates decides whether this call runs the hook, and endUpdate() asks it in the same way,
    // so the two calls must be paired.
    if (m_updates.begin())
        onBeginUpdate();
}

void View::endUpdate() {
    if (m_updates.end())
        onEndUpdate();
}

Translated::~Translated() = default;

} // namespace Tools
