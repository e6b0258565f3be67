// The settings pages' value layer: Qt values to the device library's values
// and back, the locale's first weekday and the one text of a library
// exception; plus the update and retranslation mix-ins of the page widgets
// and controllers. The conversions keep no state and run in any thread.
#pragma once

#include "corvid/ground/timespan.h"
#include "corvid/settings/framework/updatenesting.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <string>

namespace Orvo {
class Date;
class Time;
class DateTime;
class Duration;
namespace Logo {
class Monochrome;
}
namespace Exception {
class Abstract;
}
} // namespace Orvo

namespace Tools {

// The device constructors refuse invalid fields; their exception passes.
Orvo::Date toOrvoDate(const QDate& date);
Orvo::Time toOrvoTime(const QTime& time);
Orvo::DateTime toOrvoDateTime(const QDateTime& dateTime);
QDateTime toQDateTime(const Orvo::DateTime& dateTime);

TimeSpan toTimeSpan(const Orvo::Duration& duration);
// Throws the duration's own refusal for a negative span.
Orvo::Duration toOrvoDuration(const TimeSpan& span);
// Counted from the start of year 1 with years of 365.2425 days: exact
// within one year, the average year across years.
TimeSpan toTimeSpan(const QDateTime& dateTime);

// The image centred on a cleared target (cropped to its middle when
// larger); a pixel is set where its alpha is not zero. A size not above 0
// in either direction means the image's own size.
Orvo::Logo::Monochrome toMonochrome(const QImage& image, const QSize& target = QSize(-1, -1));
// Display form: MonoLSB, index 1 opaque black for a set bit, index 0
// transparent.
QImage toQImage(const Orvo::Logo::Monochrome& logo);
QImage toBlackAndWhite(const QImage& image);
// Logo form: Mono with the default table, a set bit stored as index 0.
QImage toLogoImage(const Orvo::Logo::Monochrome& logo);
// Sets a bit for every index other than 0, the opposite of toLogoImage:
// the logo page's files keep the dark dots at index 1.
Orvo::Logo::Monochrome fromLogoImage(const QImage& image);

QString toQString(const std::wstring& text);
QString toQString(wchar_t character);
std::wstring toStdWString(const QString& text);
// Throws std::out_of_range for an empty text.
wchar_t firstChar(const QString& text);

// 1 Monday ... 7 Sunday from the user's locale; 1 when it cannot be read.
quint8 firstDayOfWeek();
// The parse behind firstDayOfWeek: the locale's text "0" (Monday) to "6"
// (Sunday) plus one; anything not a number gives 1.
quint8 firstDayOfWeekFromText(const QString& text);

// The class names of the exception and of its causes, outermost first,
// joined with "; ".
QString exceptionMessage(const Orvo::Exception::Abstract& e);

// Update nesting for widgets that derive from another Qt widget class: the
// hooks run once, at the outermost begin and end, so filling editors is
// never taken for an edit.
class View {
public:
    virtual ~View();
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updates.active(); }

protected:
    virtual void onBeginUpdate() {}
    virtual void onEndUpdate() {}

private:
    UpdateNesting m_updates;
};

class Translated {
public:
    virtual ~Translated();
    virtual void retranslate() = 0;
};

} // namespace Tools
