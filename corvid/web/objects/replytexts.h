// The texts in which the service wrote the date-times and dates of the
// reply last read in a thread, so that a note on such a value quotes what
// the service sent ("0001-01-01T00:00:00") rather than the value written
// anew in the program's own form ("0001-01-01T00:00:00.000Z"). The reply's
// converters (ReplyDateTimeConverter, ReplyDateConverter) keep them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace Corvid {
namespace ReplyTexts {

// Marks the reading of one reply in the calling thread, from construction
// to destruction: the texts of the values read meanwhile are kept, and
// those of the reply read before are dropped as it begins. A reading
// begun inside another is part of it. The texts stay until the thread's
// next reading begins or forget() is called, so that what handles the
// reply after its reading still finds them; one reply's worth at most.
class Reading {
public:
    Reading();
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

// Drops the calling thread's texts: what reads replies in the thread is
// gone.
void forget();

// Keeps the text in which the value was read, where a reading runs in the
// calling thread and the value is valid (the converters call these).
void keep(const QDateTime& value, const QString& text);
void keep(const QDate& value, const QString& text);

// The text, white space around it collapsed away, in which the calling
// thread's last reply wrote the value (equal in instant and in kind: a
// clock time, an instant with an offset); the null text where it held no
// such value. A reply that wrote one value in two forms gives the last.
QString sent(const QDateTime& value);
QString sent(const QDate& value);

} // namespace ReplyTexts
} // namespace Corvid
