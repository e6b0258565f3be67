// What the web client shares across the program: the process-wide server
// data that travels from one reply to the next request, the builders of the
// request header and the client data, the reply header's effect on the
// training computer (clock and server data), the rule by which a reply's
// time that no unit can hold, or a change time at or before the epoch, is
// no time, and the step that runs one device call of a common operation
// (the sync engine's common operations, sync/commonoperations.h, run theirs
// through it).
#pragma once

#include "corvid/web/objects/header.h"

#include "liborvo/system/limit.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <deque>
#include <functional>
#include <vector>

namespace Orvo {
namespace Monitor {
class Abstract;
}
namespace Consumption {
class Sample;
}
class Date;
class Time;
class DateTime;
} // namespace Orvo

namespace Common {

// Calendar values copied field by field: no time-zone arithmetic;
// milliseconds are 0 towards Qt and dropped towards the device. A unit's
// clock knows no zone, so its date-time is held with the UTC spec: its
// fields are then written and compared as they are, and no daylight-saving
// rule of this computer makes one invalid (a skipped hour) or ambiguous (a
// repeated one). toOrvoDateTime ignores the zone it is given and throws the
// device library's argument exception for an invalid one.
QDate toQDate(const Orvo::Date& date);
QTime toQTime(const Orvo::Time& time);
QDateTime toQDateTime(const Orvo::DateTime& dateTime);
Orvo::DateTime toOrvoDateTime(const QDateTime& dateTime);

// A value of a reply that the run sets aside, as the log names it: what it
// is ("watch time") and what is left undone for it ("the training
// computer's clock is not set").
struct SetAside {
    QString what;
    QString notDone;
};

// The notes of a sync run: from beginRunNotes in the run's thread until the
// next, noteSetAside writes each value set aside once, however many replies
// carry it; a thread that began no run writes every note. The line is
// "NOTE! The service's <what> is '<sent>', <why>: <notDone>.", `sent` the
// text the service sent.
void beginRunNotes();
void noteSetAside(const SetAside& aside, const QString& sent, const QString& why);

// A date-time or date of a reply that is to reach a unit or be compared
// with a unit's. Services write a time never set as the least value of
// their type (a .NET DateTime's "0001-01-01T00:00:00", Go's
// "0001-01-01T00:00:00Z") or as the epoch, and no unit holds such a time:
// a value that the device library's date and time cannot hold, or one
// outside the unit's own range where the caller knows it (`range`; bounds
// that are no range say nothing), is no time. unitTime and unitDate set it
// aside with a note (noteSetAside) and give the null value, which the
// caller takes as the value left out; a null or invalid value comes back
// as it is, unnoted. A date-time checked against a range of dates is
// checked by its date, the day the unit keeps.
QDateTime unitTime(const QDateTime& value, const SetAside& aside);
QDateTime unitTime(const QDateTime& value, const SetAside& aside,
                   const Orvo::Limit<Orvo::DateTime>& range);
QDateTime unitTime(const QDateTime& value, const SetAside& aside,
                   const Orvo::Limit<Orvo::Date>& range);
QDate unitDate(const QDate& value, const SetAside& aside, const Orvo::Limit<Orvo::Date>& range);
// The note of a time set aside, also for one that the unit refused for its
// own range before anything was sent (a clock's range is learnt only by
// reading the unit). The note quotes the text in which the reply being
// handled wrote the value (Corvid::ReplyTexts), else the value in the
// program's own form; unitDate's notes alike.
void setTimeAside(const SetAside& aside, const QDateTime& value);
// A change time of the service, which decides whether its side or a
// unit's is the newer. gSOAP writes a time_t never set as the epoch, the
// time a unit reports for what was never changed (the device library's
// "never", as a clock time of this computer's zone), so that "never" would
// tie with "never" or, east of UTC, win over it: a time at or before
// 1970-01-01T00:00:00Z is none, as is one no unit can hold (unitTime).
// Either is set aside with a note and gives the null value, for which the
// unit's side wins; a null or invalid value comes back as it is, unnoted.
QDateTime changeTime(const QDateTime& value, const SetAside& aside);

// The instant (a UTC value) at which this computer's local clock showed the
// fields of `clockTime` (its spec is ignored), for where a unit's clock time
// meets a true instant. Defined for every valid clock time: one the local
// zone skips is read with the offset in force before the gap (02:30 on the
// spring-forward night in Berlin is 01:30 UTC), one it passes twice is its
// first occurrence. An invalid date or time gives the invalid value.
QDateTime instantOfClockTime(const QDateTime& clockTime);
// The clock time this computer shows at a date-time of the service: a
// clock time (the UTC spec, as the program's own "Z" form reads) as it
// stands; an instant (any other spec, as a text with an offset reads) in
// the local zone. Held with the UTC spec, as every clock time; an invalid
// value stays invalid.
QDateTime localClockTime(const QDateTime& dateTime);
// A clock time in Qt's TextDate form ("Sun Mar 30 02:30:00 2025"), without
// the zone Qt would name for a UTC value.
QString clockTimeText(const QDateTime& clockTime);

// The whole kilocalories the web service counts of the library's energy,
// which keeps thousandths: rounded to the nearest, so that a unit's whole
// kilocalories come back as they were even after a trip through joules.
int toKilocalories(const Orvo::Consumption::Sample& energy);

// "Ferrule" 1, "Grommet" 2, "Tethra" 3, anything else (any other letter
// case too) 0.
int linkTypeFromName(const QString& name);

// Each byte as a decimal number without leading zeros, concatenated: 10, 5
// gives "105" like 1, 0, 5 does.
QString bytesToText(const std::vector<unsigned char>& bytes);
// A device address as each byte in two lower-case hexadecimal digits,
// joined with ":" (0, 26, 255, 3 give "00:1a:ff:03"); the key of every
// per-device setting.
QString addressText(const std::vector<unsigned char>& address);
// The first four bytes, byte 0 least significant; missing bytes count as 0.
quint32 wordFromBytes(const std::deque<unsigned char>& bytes);

// The server data text of the calling thread: each sync run builds its
// headers and handles its replies in its own thread, so concurrent runs
// (and the login check in the GUI thread) never see each other's.
QString serverData();
void setServerData(const QString& data);
// Reads and clears, so one server data goes with exactly one request.
QString takeServerData();

// The header of a request: version, language, locale and time-zone offset
// from the settings store, the given wrist-unit name, the current login
// (the session credentials) with the given serial as esn, and the server
// data, which is cleared. The caller owns the result.
Corvid::Object::CorvidParams* createCorvidParams(const QString& esn, const QString& wristUnitName);
// The client version check body: "application_name" as the client name.
Corvid::Object::ClientData createClientData();

// Runs one device call of a common operation. A library failure is logged
// with the step's texts ("%0" the exception's name) and reported through
// the caller's state and message; false then.
bool commonDeviceStep(const char* connectionLog, const char* otherLog,
                      const std::function<void()>& work, int* state, QString* message,
                      int linkType);

// Applies a reply header to the training computer of the run: its clock
// (the local clock time of the watch time, localClockTime) and 12/24-hour
// format when the header carries them and the monitor has a clock, then
// keeps the reply's server data for the next request (an empty one clears
// it). Without a monitor nothing happens, the server data
// included, and the result is true. A format of 0 or less is none (what a
// code-first service writes for one nobody set); 12 is the 12-hour clock,
// any other the 24-hour clock. A watch time or format the unit's clock
// refuses before anything is sent (a time outside its years; any format,
// on a clock without the setting) is set aside with a note, as though the
// header lacked it. Any other failing clock write sets *state to 5 and
// *message to the user's text and returns false.
bool applyCorvidParams(Orvo::Monitor::Abstract* monitor, Corvid::Object::CorvidParams params,
                       int* state, QString* message, int linkType);

} // namespace Common
