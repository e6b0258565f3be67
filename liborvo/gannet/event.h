// The short-lived threads that deliver the link's notifications: the event
// base, one availability per transfer unit (`available`, later
// `unavailable`), one appearance per unit seen (`appeared`, later
// `disappeared`) and one reappearance per refresh of a presented unit
// (`reappeared`). Each event waits for the events it depends on, so the
// application hears them in order although each runs on its own thread.
#pragma once

#include "liborvo/gannet/shielded.h"
#include "liborvo/monitor/description.h"
#include "liborvo/monitor/notifications.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"
#include "liborvo/system/thread/thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Gannet {

class ORVO_EXPORT Event : public ::Orvo::System::Thread {
public:
    explicit Event(::Orvo::Monitor::Notifications* mounter) noexcept : mounter_(mounter) {}
    ~Event() override;

    // Waits for the thread's end and deletes the event; a thread that never
    // started is deleted at once.
    static void End(Event* event) noexcept;

protected:
    // An event runs until its own end condition; it cannot be stopped early.
    bool terminate() override;

    ::Orvo::Monitor::Notifications& mounter() const noexcept { return *mounter_; }
    // Calls one notification. Whatever it throws is logged and swallowed:
    // the event still delivers what comes after it.
    template <typename Call>
    void tell(char const* notification, Call call) noexcept;
    // Waits for the thread before a derived event's members go.
    void settle() noexcept;

private:
    static void Report(char const* notification, char const* what) noexcept;

    ::Orvo::Monitor::Notifications* mounter_;
};

template <typename Call>
void Event::tell(char const* notification, Call call) noexcept {
    Shielded([&] { call(mounter()); },
             [notification](char const* what) { Report(notification, what); });
}

using Events = std::set<Event*>;

class ORVO_EXPORT Availability : public Event {
public:
    // Takes `previous`, an earlier availability of the same session, over:
    // it is ended before `available` is delivered.
    Availability(::Orvo::Monitor::Notifications* mounter, ::Orvo::Monitor::Channel const& channel,
                 Availability* previous);
    ~Availability() override;

    std::uint64_t session() const noexcept { return channel_.session(); }
    ::Orvo::Monitor::Channel const& channel() const noexcept { return channel_; }

    // Lets the channel end: the events given are ended (and deleted) before
    // `unavailable`. Only the first release counts, since the thread may be
    // walking its sets already; false for a later one, whose events stay
    // the caller's.
    bool release(Events const& maintenances, Events const& appearances);
    bool released() const noexcept { return released_.signaled(); }
    // Waits until `available` has returned.
    void delivered() const;

protected:
    int main() override;

private:
    ::Orvo::Monitor::Channel channel_;
    ::Orvo::System::Event delivered_;
    ::Orvo::System::Event released_;
    Availability* previous_;
    ::Orvo::System::Synced<> releasing_;
    Events maintenances_;
    Events appearances_;
};

class ORVO_EXPORT Appearance : public Event {
public:
    // Takes `previous`, an earlier appearance of the same unit that is
    // hidden already, over: it is ended before `appeared` is delivered, on
    // this event's thread.
    Appearance(::Orvo::Monitor::Notifications* mounter,
               ::Orvo::Monitor::Description const& description, Availability* availability,
               Appearance* previous = nullptr);
    ~Appearance() override;

    // Lets the unit disappear with `disappearance`: the maintenance events
    // of the unit's mounted monitors and the reappearances given are ended
    // (and deleted) before `disappeared`. Only the first hide counts; false
    // for a later one, whose events stay the caller's.
    bool hide(::Orvo::Monitor::Description const& disappearance, Events const& maintenances,
              Events const& reappearances);
    bool hidden() const noexcept { return hidden_.signaled(); }
    // Waits until `appeared` has returned.
    void presented() const;

    // The unit's first description, the original of every later one.
    ::Orvo::Monitor::Description& description() noexcept { return description_; }
    std::uint64_t session() const noexcept { return session_; }
    std::vector<unsigned char> const& address() const noexcept { return address_; }
    std::u16string const& identifier() const noexcept { return identifier_; }
    // The unit's last reported signal strength, from its first report on.
    float signal() const noexcept { return signal_; }
    void signal(float value) noexcept { signal_ = value; }
    Availability* availability() const noexcept { return availability_; }

protected:
    int main() override;

private:
    ::Orvo::Monitor::Description description_;
    std::unique_ptr<::Orvo::Monitor::Description> disappearance_;
    std::uint64_t session_;
    std::vector<unsigned char> address_;
    std::u16string identifier_;
    std::atomic<float> signal_;
    ::Orvo::System::Event presented_;
    ::Orvo::System::Event hidden_;
    Availability* availability_;
    Appearance* previous_;
    ::Orvo::System::Synced<> hiding_;
    Events maintenances_;
    Events reappearances_;
};

// A presented unit reported again: delivers `reappeared` once its
// appearance has delivered `appeared`.
class ORVO_EXPORT Reappearance : public Event {
public:
    // Takes the new signal strength over into the appearance.
    Reappearance(::Orvo::Monitor::Notifications* mounter, Appearance* appearance,
                 ::Orvo::Monitor::Description const& description);
    ~Reappearance() override;

    // The appearance it reports for, by which it is found when the unit
    // goes.
    Appearance* appearance() const noexcept { return appearance_; }
    std::vector<unsigned char> const& address() const noexcept { return address_; }
    std::u16string const& identifier() const noexcept { return identifier_; }

protected:
    int main() override;

private:
    Appearance* appearance_;
    ::Orvo::Monitor::Description description_;
    std::vector<unsigned char> address_;
    std::u16string identifier_;
};

} // namespace Gannet
} // namespace Orvo
