// The event phase and its conversions.
#include "corvid/sync/eventsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/monitor/eventmonitor.h"
#include "corvid/sync/usersettings.h"

#include "liborvo/calendar/monitor.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/exception_templates.h"

#include <QCoreApplication>
#include <QDate>

#include <string>

namespace {

// A limit counts as open only when there is room between its ends: 1 to 20 is open, while 0 to 0
// or a reversed pair is closed. Both conversions leave the date alone when its limit is closed.
template <typename T>
bool eventLimitOpen(const Orvo::Limit<T>& limit) {
    return limit.minimum() < limit.maximum();
}

// Whether the refusal's cause is of the kind.
template <typename Kind>
bool eventRefusedFor(const Orvo::Exception::Abstract& refusal) {
    // The pointer form of dynamic_cast gives null for a null cause as well as for a cause of
    // another type, so a refusal without a cause matches no kind and is thrown on by the handlers
    // below.
    return dynamic_cast<const Kind*>(refusal.cause()) != nullptr;
}

// Used by both the slot and the conversion when they check the web's date, so the two checks name
// the value and the consequence in the same words.
Common::SetAside eventDateWhat() {
    return {QStringLiteral("event date"),
            QStringLiteral("the training computer's event is not changed")};
}

// Whether the refusal's cause is a value out of range of the kind.
template <typename Cause>
bool eventRefusedForRange(const Orvo::Exception::Abstract& refusal) {
    return eventRefusedFor<Orvo::Exception::OutOfRange<Cause>>(refusal);
}

} // namespace

Corvid::Object::Calendar::Event convertOrvoEventToCorvid(const Orvo::Calendar::Event& device) {
    Corvid::Object::Calendar::Event web;
    if (device.name().usable() && !device.name().value().empty())
        web.setName(QString::fromStdU16String(device.name().value()));
    if (eventLimitOpen(device.date().limit()))
        web.setDate(Common::toQDate(device.date().value()));
    return web;
}

Orvo::Calendar::Event convertCorvidEventToOrvo(const Corvid::Object::Calendar::Event& web,
                                               const Orvo::Calendar::Event& device) {
    // Work starts from a copy, so whatever is not set below, the active flag included, stays as
    // the unit has it. The caller has to switch the event on itself.
    Orvo::Calendar::Event event(device);
    if (event.name().usable()) {
        const unsigned int minimum = event.name().limit().minimum();
        const unsigned int maximum = event.name().limit().maximum();
        // What the unit cannot show is left out, as of the user's name: the
        // rest of the name, and the date, still reach it.
        std::u16string name =
            Common::showableText(QStringLiteral("Event name"), web.name(), event.name().set())
                .toStdU16String();
        // A name of exactly the maximum passes whole, a longer one is cut to one less: with a
        // maximum of 10, 10 units stay and 12 become 9. The test for 0 keeps the unsigned
        // subtraction from wrapping round. Lengths are in UTF-16 units.
        if (name.size() > maximum) {
            name.resize(maximum > 0 ? maximum - 1 : 0);
            AppLog::write(1, QStringLiteral("NOTE! Event name cropped inside limits. New name is "
                                            "'%0'.")
                                 .arg(QString::fromStdU16String(name)));
        }
        // Padding comes after the cut because the cut can go below the minimum: with both limits
        // at 10, a 12-unit name is cut to 9 and filled up to 10 again. An empty name with a
        // minimum of 1 becomes one space.
        if (name.size() < minimum)
            name.append(minimum - name.size(), u' ');
        try {
            event.name(name);
        } catch (const Orvo::Exception::Argument<std::u16string&>& e) {
            // Two causes are logged and passed over so that the date below still gets its turn;
            // any other refusal leaves the conversion and ends the caller's device work.
            if (eventRefusedForRange<unsigned int>(e)) {
                AppLog::write(1, QStringLiteral("Error in synchronizing event name. Value is out "
                                                "of range. Message: %0")
                                     .arg(QString::fromLatin1(e.name())));
            } else if (eventRefusedFor<Orvo::Exception::Unsupported<char16_t>>(e)) {
                // A space it pads with and does not show: the name is
                // passed over, as the user's is.
                AppLog::write(1, QStringLiteral("Error in synchronizing event name '%0'. The "
                                                "training computer cannot show it. Message: %1")
                                     .arg(QString::fromStdU16String(name),
                                          QString::fromLatin1(e.name())));
            } else {
                throw;
            }
        }
    }
    // A date the unit cannot hold (a service's "never") is none: the event
    // keeps its own.
    const QDate date = eventLimitOpen(event.date().limit())
                           ? Common::unitDate(web.date(), eventDateWhat(), event.date().limit())
                           : QDate();
    // An invalid date stands both for a closed limit and for a web date that the unit cannot hold;
    // either way the setter is not called.
    if (date.isValid()) {
        // Lives past the handler: the refusal refers to it.
        const Orvo::Date wanted(date.year(), static_cast<unsigned char>(date.month()),
                                static_cast<unsigned short>(date.day()));
        try {
            event.date(wanted);
        } catch (const Orvo::Exception::Argument<Orvo::Date&>& e) {
            if (!eventRefusedForRange<Orvo::Date>(e))
                throw;
            AppLog::write(1, QStringLiteral("Error in synchronizing event date. Value is out of "
                                            "range. Message: %0")
                                 .arg(QString::fromLatin1(e.name())));
        }
    }
    return event;
}

EventSyncPhase::EventSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                               int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ EventSyncPhase - constructor"));
    _resultMessage = uiText(152);
    // The direction starts at 1 and stays there when nothing is written or the unit's event is
    // just switched off. SLOT_readEventReady makes it 2 before writing the web's event and 3
    // before sending the unit's.
    _syncDirection = 1;
}

// Starts the reading and returns; true means that the slots finish the phase later. Without a
// calendar in the unit or an event monitor on the web side it reports the end at once and returns
// false.
bool EventSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(QCoreApplication::translate("EventSyncPhase", "Checking event data..."));
    AppLog::write(1, QStringLiteral("Synching event data..."));
    _model = hrmLocal ? hrmLocal->model() : QString();
    _calendar = dynamic_cast<Orvo::Calendar::Monitor*>(hrmLocal ? hrmLocal->monitor() : nullptr);
    _eventMonitor = findWebMonitor<Corvid::Event::Monitor>(hrmWeb);
    if (!_calendar || !_eventMonitor) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);
    // With null for receiver and slot, every connection of the signal is dropped, whoever made it.
    // Without this a second run would connect the slots again, and one signal would then call them
    // twice.
    disconnect(_eventMonitor, SIGNAL(SIGNAL_readEventReady()), nullptr, nullptr);
    disconnect(_eventMonitor, SIGNAL(SIGNAL_saveEventReady()), nullptr, nullptr);
    connect(_eventMonitor, SIGNAL(SIGNAL_readEventReady()), this, SLOT(SLOT_readEventReady()));
    connect(_eventMonitor, SIGNAL(SIGNAL_saveEventReady()), this, SLOT(SLOT_saveEventReady()));
    _eventMonitor->setProvider(_provider);
    // Comes last: the provider and both connections must be in place before the request starts, or
    // its answer could find no slot.
    _eventMonitor->readEvent();
    return true;
}

void EventSyncPhase::SLOT_readEventReady() {
    report(40, Corvid::PHASE_RUNNING);
    bool sent = false;
    // A return inside the lambda leaves only the device work, not the slot, so the closing report
    // is still reached. The early returns below rely on this.
    const bool ran = guardDeviceWork(
        QStringLiteral("Offline error in synchronizing events. Message: %0"),
        QStringLiteral("Connection error in synchronizing events. Message: %0"),
        QStringLiteral("Error in synchronizing events. Message: %0"), [&] {
            if (_calendar->events() == 0)
                return;
            const Orvo::Calendar::Event device(_calendar->event(0));
            const Corvid::Object::Calendar::Event* web = _eventMonitor->event();
            if (web) {
                // A past event, or one without name or date, changes nothing;
                // a date the unit cannot hold is none.
                const QDate date =
                    Common::unitDate(web->date(), eventDateWhat(), device.date().limit());
                // Today still counts as upcoming, yesterday does not. The name is tested for null
                // and not for empty, so a name that is set but empty passes.
                if (!web->name().isNull() && date.isValid() && date >= QDate::currentDate()) {
                    _syncDirection = 2;
                    Orvo::Calendar::Event written = convertCorvidEventToOrvo(*web, device);
                    // The conversion keeps the unit's flag, so without this line an event written
                    // over a switched-off one would stay off.
                    written.active(true);
                    _calendar->event(0, written);
                }
                // Leaves also when the web's event was passed over: a past or incomplete web event
                // does not switch off the unit's own. Only the lack of a web event leads to the
                // steps below.
                return;
            }
            if (!device.active())
                return;
            if (_model == QLatin1String("Robin")) {
                _syncDirection = 3;
                Corvid::Object::Calendar::Event upload = convertOrvoEventToCorvid(device);
                _eventMonitor->saveEvent(&upload);
                sent = true;
                return;
            }
            Orvo::Calendar::Event off(device);
            off.active(false);
            _calendar->event(0, off);
        });
    // After an upload the phase stays open until SLOT_saveEventReady reports its end. When the
    // device work did not run through, nothing is reported here.
    if (ran && !sent)
        report(100, Corvid::PHASE_DONE);
}

void EventSyncPhase::SLOT_saveEventReady() {
    _resultMessage = uiText(152);
    report(100, Corvid::PHASE_DONE);
}
