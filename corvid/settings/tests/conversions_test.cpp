/*
 * Checks the arithmetic and text of TimeSpan, and the Tools functions that carry durations, dates,
 * logos, texts and exception messages between Qt and Orvo types. Expected values are written out
 * as milliseconds, fields or pixels, so a changed rounding or unit length fails with a number to
 * compare. Several conversions are run there and back, and input with no counterpart, such as a
 * negative span or an invalid date, must throw. The tests share no state.
 */
#include "corvid/ground/constants.h"
#include "corvid/ground/timespan.h"
#include "corvid/settings/framework/tools.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception.h"

#include <QDateTime>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One table row: hours to milliseconds are the parts left over once larger units are taken out,
// while totalHours covers the whole span. Two days and three hours have 3 in hours and 51.0 in
// totalHours. hms also labels the row when a check fails.
struct SpanComponentsCase {
    TimeSpan span;
    int hours, minutes, seconds, milliseconds;
    double totalHours;
    const char* hms;
};

TEST(TimeSpanValues, ComponentsTotalsAndText) {
    // In the text the hours are the whole total, but minutes and seconds are the parts left after
    // full years. A year of 31556952000 ms is 8765 h 49 min 12 s, so with 1500 ms added the text
    // is 8765:00:01 and the 49 minutes do not appear.
    const SpanComponentsCase cases[] = {
        {TimeSpan(0, 0, 0, 90, 0, 0), 1, 30, 0, 0, 1.5, "1:30:00"},
        {TimeSpan(0, 2, 3, 0, 0, 0), 3, 0, 0, 0, 51.0, "51:00:00"},
        {TimeSpan(0, 0, 100, 0, 0, 0), 4, 0, 0, 0, 100.0, "100:00:00"},
        {TimeSpan(0, 0, 99, 59, 59, 0), 3, 59, 59, 0, 99.0 + 3599.0 / 3600.0, "99:59:59"},
        {TimeSpan(0, 0, 0, 0, 10, 0), 0, 0, 10, 0, 10.0 / 3600.0, "0:00:10"},
        // Parts come after a whole year of 365.2425 days: 365 d 23 h is one
        // year and 17:10:48; the text's hours stay the total.
        {TimeSpan(0, 365, 23, 0, 0, 0), 17, 10, 48, 0, 365.0 * 24 + 23, "8783:10:48"},
        {TimeSpan(31556952000LL + 1500), 0, 0, 1, 500, (31556952000.0 + 1500) / 3600000.0,
         "8765:00:01"},
        // Negative spans: every component is zero or negative.
        {TimeSpan(0, 0, -1, -30, -5, -250), -1, -30, -5, -250, -(5405.25 / 3600.0), "-1:-30:-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hms);
        EXPECT_EQ(c.span.hours(), c.hours);
        EXPECT_EQ(c.span.minutes(), c.minutes);
        EXPECT_EQ(c.span.seconds(), c.seconds);
        EXPECT_EQ(c.span.milliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(c.span.totalHours(), c.totalHours);
        EXPECT_EQ(c.span.toString(QStringLiteral("h:mm:ss")).toStdString(), c.hms);
    }
}

TEST(TimeSpanValues, BuildingAddsEveryPartIn64Bits) {
    EXPECT_EQ(TimeSpan(1, 0, 0, 0, 0, 0).totalMilliseconds(), 31556952000LL);
    EXPECT_EQ(TimeSpan(0, 0, 0, 70, 0, 0), TimeSpan(0, 0, 1, 10, 0, 0));
    // Days that overflow 32 bits once in milliseconds.
    EXPECT_EQ(TimeSpan(0, 100000, 0, 0, 0, 0).totalMilliseconds(), 8640000000000LL);
    EXPECT_EQ(TimeSpan(2, 1, 1, 1, 1, 1).totalMilliseconds(),
              2 * 31556952000LL + 86400000 + 3600000 + 60000 + 1000 + 1);

    const TimeSpan three(0, 0, 0, 3, 0, 0);
    // The add methods return a new span and leave three as it was. The result may cross zero:
    // 180000 - 300000 = -120000.
    const TimeSpan less = three.addMinutes(-5);
    EXPECT_EQ(less.totalMilliseconds(), -120000);
    EXPECT_EQ(three.totalMilliseconds(), 180000);
    EXPECT_EQ(three.addHours(1).totalMilliseconds(), 3780000);
    EXPECT_EQ(three.addSeconds(-1).totalMilliseconds(), 179000);
    EXPECT_TRUE(less < three);
    EXPECT_TRUE(three >= three);
    EXPECT_NE(less, three);
}

TEST(TimeSpanValues, EditorBoundsReadAsTheyAreShown) {
    const QString format = CorvidConstants::durationFormat;
    EXPECT_EQ(CorvidConstants::shortestTimeSpan.toString(format), QStringLiteral("0:00:10"));
    EXPECT_EQ(CorvidConstants::longestTimeSpan.toString(format), QStringLiteral("99:59:59"));
    // The text shows no milliseconds, so a bound half a second longer would pass the line above;
    // this one compares the exact length.
    EXPECT_EQ(CorvidConstants::longestTimeSpan, TimeSpan(0, 0, 99, 59, 59, 0));
}

// A token standing alone prints the whole span in its unit, a doubled one only the part within the
// next larger unit. In "mm min" the mm gives 30, the m of min gives the total of 90, and "in"
// stays as it is.
TEST(TimeSpanValues, LoneTokensGiveTotals) {
    const TimeSpan ninety(0, 0, 0, 90, 0, 0);
    EXPECT_EQ(ninety.toString(QStringLiteral("m")), QStringLiteral("90"));
    EXPECT_EQ(ninety.toString(QStringLiteral("s")), QStringLiteral("5400"));
    EXPECT_EQ(TimeSpan(0, 2, 3, 0, 0, 0).toString(QStringLiteral("h")), QStringLiteral("51"));
    EXPECT_DOUBLE_EQ(ninety.totalMinutes(), 90.0);
    // Replaced digits are never read as a later token.
    EXPECT_EQ(ninety.toString(QStringLiteral("mm min")), QStringLiteral("30 90in"));
}

TEST(SettingsConversions, DurationsRoundTrip) {
    // Every part differs, so two swapped parts would change the sum of 93784005 ms or the parts
    // read back.
    const Orvo::Duration duration(1u, 2, 3, 4, 5);
    const TimeSpan span = Tools::toTimeSpan(duration);
    EXPECT_EQ(span.totalMilliseconds(), 86400000 + 2 * 3600000 + 3 * 60000 + 4000 + 5);
    const Orvo::Duration back = Tools::toOrvoDuration(span);
    EXPECT_EQ(back.days(), 1u);
    EXPECT_EQ(back.hours(), 2);
    EXPECT_EQ(back.minutes(), 3);
    EXPECT_EQ(back.seconds(), 4);
    EXPECT_EQ(back.milliseconds(), 5);
    // A negative span has negative parts, which the duration refuses.
    EXPECT_THROW(Tools::toOrvoDuration(TimeSpan(-1000)), Orvo::Exception::Abstract);
}

// The date part counts whole years at their mean length plus the days into the year, so year 2
// starts at 31556952000 ms, not at the 31536000000 of 365 days. Year -1 counts no whole years: its
// 2 January is one day, negated, and the hour added gives -82800000.
TEST(SettingsConversions, DateTimesToSpanFromYearOne) {
    EXPECT_EQ(Tools::toTimeSpan(QDateTime(QDate(1, 1, 1), QTime(0, 0))).totalMilliseconds(), 0);
    EXPECT_EQ(Tools::toTimeSpan(QDateTime(QDate(1, 1, 2), QTime(0, 0, 1, 500))).totalMilliseconds(),
              86401500);
    // Within a year the difference is exact, February of a leap year included.
    const TimeSpan feb = Tools::toTimeSpan(QDateTime(QDate(2024, 2, 28), QTime(12, 0)));
    const TimeSpan mar = Tools::toTimeSpan(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    EXPECT_EQ(mar.totalMilliseconds() - feb.totalMilliseconds(), 2 * 86400000LL);
    EXPECT_EQ(Tools::toTimeSpan(QDateTime(QDate(2, 1, 1), QTime(0, 0))).totalMilliseconds(),
              31556952000LL);
    // Years before 1: the date part is negated, the time added.
    EXPECT_EQ(Tools::toTimeSpan(QDateTime(QDate(-1, 1, 2), QTime(1, 0))).totalMilliseconds(),
              -86400000LL + 3600000);
}

TEST(SettingsConversions, CalendarValuesDropMilliseconds) {
    const Orvo::Time time = Tools::toOrvoTime(QTime(23, 59, 59, 999));
    EXPECT_EQ(time, Orvo::Time(23, 59, 59));
    EXPECT_EQ(Tools::toOrvoDate(QDate(2026, 12, 15)), Orvo::Date(2026, 12, 15));
    // A unit's clock time: its fields, held with the UTC spec.
    const QDateTime clock(QDate(2026, 3, 4), QTime(5, 6, 7, 800), Qt::UTC);
    const Orvo::DateTime device = Tools::toOrvoDateTime(clock);
    EXPECT_EQ(device, Orvo::DateTime(2026, 3, 4, 5, 6, 7));
    // The 800 ms are lost on the way out. QDateTime compares moments, not fields, so a result in
    // local time would fail wherever the zone is off UTC.
    EXPECT_EQ(Tools::toQDateTime(device), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_THROW(Tools::toOrvoDate(QDate()), Orvo::Exception::Abstract);
    EXPECT_THROW(Tools::toOrvoTime(QTime()), Orvo::Exception::Abstract);
}

QImage settingsFilledImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared to transparent first. The loop then sets
    // every third pixel, one step further right in each row: x = 0, 3, 6, 9 in row 0, x = 1, 4, 7
    // in row 1.
    image.fill(0x00000000u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + 2 * y) % 3 == 0)
                image.setPixel(x, y, 0xFFFFFFFFu); // opaque white counts as set
    return image;
}

TEST(SettingsConversions, MonochromeCropsAndCentres) {
    const QImage image = settingsFilledImage(10, 10);
    // Each side loses (10 - 6) / 2 = 2 pixels, so pixel (0, 0) of the result is (2, 2) of the
    // image.
    const Orvo::Logo::Monochrome cropped = Tools::toMonochrome(image, QSize(6, 6));
    ASSERT_EQ(cropped.width(), 6u);
    for (unsigned y = 0; y < 6; ++y)
        for (unsigned x = 0; x < 6; ++x)
            EXPECT_EQ(cropped.pixel(x, y), ((x + 2) + 2 * (y + 2)) % 3 == 0) << x << "," << y;

    const Orvo::Logo::Monochrome framed = Tools::toMonochrome(image, QSize(12, 12));
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 12; ++x) {
            // Must come before the pattern because x and y are unsigned: at x = 0, x - 1 wraps to
            // 4294967295, a multiple of 3, and the clear border pixel (0, 1) would be expected as
            // set.
            const bool inside = x >= 1 && x <= 10 && y >= 1 && y <= 10;
            EXPECT_EQ(framed.pixel(x, y), inside && ((x - 1) + 2 * (y - 1)) % 3 == 0)
                << x << "," << y;
        }
    // The default size is the image's own.
    EXPECT_EQ(Tools::toMonochrome(image).height(), 10u);
}

TEST(SettingsConversions, DisplayAndLogoFormsAreOpposite) {
    Orvo::Logo::Monochrome logo(5, 3);
    logo.pixel(0, 0, true);
    logo.pixel(4, 2, true);
    logo.pixel(2, 1, true);

    // Set pixels become opaque black, clear ones transparent. Black reads back as set here just as
    // opaque white does in the filled image, so opacity decides, not colour.
    const QImage display = Tools::toQImage(logo);
    EXPECT_EQ(display.format(), QImage::Format_MonoLSB);
    EXPECT_EQ(display.color(1), 0xFF000000u);
    EXPECT_EQ(display.color(0), 0x00000000u);
    EXPECT_EQ(display.pixelIndex(4, 2), 1);
    EXPECT_TRUE(Tools::toMonochrome(display) == logo);
    EXPECT_TRUE(Tools::toMonochrome(Tools::toBlackAndWhite(display)) == logo);

    // The stored form swaps the indexes: the set pixel (0, 0) gets 0 and the clear pixel (1, 0)
    // gets 1. toLogoImage followed by fromLogoImage is therefore no round trip.
    const QImage stored = Tools::toLogoImage(logo);
    EXPECT_EQ(stored.format(), QImage::Format_Mono);
    EXPECT_EQ(stored.pixelIndex(0, 0), 0);
    EXPECT_EQ(stored.pixelIndex(1, 0), 1);
    // Reading sets the bits where the index is not 0: the inverse picture.
    const Orvo::Logo::Monochrome read = Tools::fromLogoImage(stored);
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 5; ++x)
            EXPECT_NE(read.pixel(x, y), logo.pixel(x, y));
}

TEST(SettingsConversions, TextsAndCharacters) {
    const QString text = QStringLiteral("Ä\u20ACx");
    EXPECT_EQ(Tools::toQString(Tools::toStdWString(text)), text);
    EXPECT_EQ(Tools::toQString(wchar_t(0x20AC)), QStringLiteral("\u20AC"));
    EXPECT_EQ(Tools::firstChar(text), wchar_t(0xC4));
    EXPECT_THROW(Tools::firstChar(QString()), std::out_of_range);
}

TEST(SettingsConversions, FirstDayOfWeekParse) {
    // The text counts days from 0 and the result from 1, so "3" gives 4. Empty or non-numeric text
    // is no error but falls back to 1.
    const struct {
        const char* text;
        int day;
    } cases[] = {{"0", 1}, {"6", 7}, {"3", 4}, {"", 1}, {"x", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Tools::firstDayOfWeekFromText(QString::fromLatin1(c.text)), c.day) << c.text;
    const int day = Tools::firstDayOfWeek();
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 7);
}

class SettingsNamedOuter : public Orvo::Exception::Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(SettingsNamedOuter, Orvo::Exception::Abstract)
};
class SettingsNamedInner : public Orvo::Exception::Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(SettingsNamedInner, Orvo::Exception::Abstract)
};

TEST(SettingsConversions, ExceptionMessageJoinsNamesOfTheChain) {
    const SettingsNamedInner inner;
    EXPECT_EQ(Tools::exceptionMessage(inner), QString::fromLocal8Bit(inner.name()));
    const SettingsNamedOuter outer{static_cast<const Orvo::Exception::Abstract&>(inner)};
    const QString message = Tools::exceptionMessage(outer);
    EXPECT_EQ(message, QString::fromLocal8Bit(outer.name()) + QStringLiteral("; ") +
                           QString::fromLocal8Bit(inner.name()));
    // The comparison above takes name() on both sides and would hold for whatever it returns;
    // these two require the class names themselves, the cause last.
    EXPECT_TRUE(message.contains(QStringLiteral("SettingsNamedOuter")));
    EXPECT_TRUE(message.endsWith(QStringLiteral("SettingsNamedInner")));
}

} // namespace
