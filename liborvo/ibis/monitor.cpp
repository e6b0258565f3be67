// The Ibis monitor: its creator and registration, the unit and its
// identifier, the user data, the clock, the activity program, the product
// settings, the exercise files with their MET samples, the day summaries,
// the activity records and the erase of the history.
#include "liborvo/ibis/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/constants/constants.h"
#include "liborvo/curlew/features.h"
#include "liborvo/finch/guard.h"
#include "liborvo/ibis/commands.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/net/order.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/restore.h"
#include "liborvo/system/text/text.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Orvo {
namespace Ibis {

namespace {

using ::Orvo::Finch::Items;
using ::Orvo::Gannet::Transaction;
namespace Product = ::Orvo::Product;

::Orvo::Gannet::Factory::Registration const
    ibisRegistration({Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The empty values the Ibis answers with for what it does not keep, built
// when the library loads.
bool const IbisEmpties = [] {
    ::Orvo::Exercise::Empty<std::vector<::Orvo::Zone::Base*>>();
    ::Orvo::Exercise::Empty<Optional<float>>();
    ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
    ::Orvo::Exercise::Empty<std::vector<::Orvo::Summary::Week>>();
    ::Orvo::Exercise::Empty<Product::Monitor::Sensors>();
    ::Orvo::Exercise::Empty<std::vector<::Orvo::Exercise::Abstract*>>();
    // The value only gives the constant something to hold; the calls above it are what the
    // initialiser is for.
    return true;
}();

// Turns row `which` of the unit's constant sets into the typed choices an Enum is built from. The
// cast takes whatever integers the row holds, so the row number and T have to be kept in step by
// the caller.
template <typename T>
std::set<T> IbisSet(unsigned int which) {
    std::set<T> values;
    for (unsigned int value : Constants::Ibis::Sets()[which])
        values.insert(static_cast<T>(value));
    return values;
}

// The items as one transaction of `monitor`, then every reply checked for
// the unit's failure mark; `passRefusals` lets a reply refused by its checks
// leave as the message layer's exception.
void RunIbis(::Orvo::Gannet::Monitor const& monitor, Items const& items,
             bool passRefusals = false) {
    // A transaction wants a mutable monitor, hence the cast. The item list can be empty: the write
    // methods call this even when they found nothing to change.
    Transaction transaction(const_cast<::Orvo::Gannet::Monitor*>(&monitor), items);
    if (passRefusals)
        ::Orvo::Finch::RunPassingRefusals(monitor, transaction);
    else
        ::Orvo::Finch::Run(monitor, transaction);
    ::Orvo::Finch::Answered(items);
}

// One clock read; the milliseconds it took.
std::uint32_t ReadIbisClock(::Orvo::Gannet::Monitor const& monitor, Clock::Read::Command& command,
                            Clock::Read::Reply& reply) {
    Transaction transaction(const_cast<::Orvo::Gannet::Monitor*>(&monitor), command, reply);
    ::Orvo::Finch::Run(monitor, transaction);
    ::Orvo::Gannet::Answered(reply);
    // Read after the exchange has succeeded. The datetime() methods add half of it to the unit's
    // time, and system() hands it to the write command.
    return transaction.elapsed();
}

// Any failure puts `saved` back into `cache` before it leaves.
template <typename T, typename Operation>
void RestoringIbis(T& cache, T const& saved, Operation const& operation) {
    try {
        // By now the cache usually holds the new values already, since the write methods assign
        // first and send afterwards; that is why a failure has to be undone here.
        operation();
    } catch (...) {
        ::Orvo::Detail::Restore(cache, saved);
        // Rethrows the same exception object, so the caller sees its original type.
        throw;
    }
}

} // namespace

// The exercise list starts with one null slot for each file the identification counts, and
// exercises() takes a null at the front as the sign that the files still have to be listed. The
// user data, product settings and program start from held values that carry the limits and choices
// of the Ibis. The connection is kept as a plain pointer and is not deleted by the destructor, so
// it has to outlive the monitor.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Ibis", u"Orvo Ibis", u"", identification.release()),
      connection_(&connection), identifier_(), user_(HeldUser()), product_(HeldProduct()),
      program_(HeldProgram()),
      datetime_(Constants::Ibis::Clock().minimum(), Constants::Ibis::Clock()),
      dualtime_(0, Limit<long long>()), system_(IbisSet<::Orvo::Clock::System>(6)), firstday_(),
      format_(), mode_(), days_(), dayList_(), exerciseDays_(),
      exercises_(identification.count(), nullptr), retired_(), zones_(), records_(),
      samplesLoaded_(false), memory_(0), low_(0.0f), high_(1.0f), given_() {}

Monitor::~Monitor() {
    // Slots that were never listed are null, and deleting null does nothing. Exercises that
    // resetActivity() moved to retired_ are no longer in this list, so none of them is deleted
    // here a second time.
    for (::Orvo::Exercise::Abstract* exercise : exercises_)
        delete exercise;
}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    // The parsed identification is a temporary that ends with this statement, so the constructor
    // must copy out what it wants to keep. The optional bytes in the third parameter are ignored.
    return new Monitor(connection, identity, ::Orvo::Petrel::Identification(identification));
}

::Orvo::User::Settings Monitor::HeldUser() {
    // The limits are picked by position: row 0 bounds the identifier and row 1 the length of the
    // name, while HeldProduct() uses row 2 for the label. A change in the order of that table has
    // to be followed here.
    std::vector<Limit<unsigned int>> const& limits = Constants::Ibis::Limits();
    return ::Orvo::Curlew::HeldSettings(
        Constants::Ibis::User(),
        Limited<std::u16string>(
            Limited<std::u16string>::Length(limits[1].minimum(), limits[1].maximum()),
            User_name::Characters()),
        Limited<std::vector<unsigned char>>(
            limits[0], std::vector<unsigned char>(User_identifier::Length, 0)));
}

::Orvo::Product::Settings Monitor::HeldProduct() {
    Limit<unsigned int> const& label = Constants::Ibis::Limits()[2];
    // Row 1 of the sets lists the face's components. Of the other rows, 0 gives the face modes, 3
    // the keylock types and 4 its states, while row 2 serves both the lock state and the units.
    std::set<Product::Face::Component> components;
    for (unsigned int component : Constants::Ibis::Sets()[1])
        components.insert(static_cast<Product::Face::Component>(component));
    // The key sound can take a value: every read sets it.
    return Product::Settings(
        Enum<Product::Settings::State>(IbisSet<Product::Settings::State>(2)),
        Limited<std::u16string>(u"A0", label.minimum(), label.maximum(),
                                u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890"),
        Enum<Product::Settings::Units>(IbisSet<Product::Settings::Units>(2)),
        Enum<std::u16string>(Constants::Ibis::Languages()),
        Product::Face(Enum<Product::Face::Mode>(IbisSet<Product::Face::Mode>(0)), components),
        Product::Keylock(Enum<Product::Keylock::Type>(IbisSet<Product::Keylock::Type>(3)),
                         Enum<Product::Keylock::State>(IbisSet<Product::Keylock::State>(4))),
        Product::Buttons(Optional<bool>(false)));
}

::Orvo::Activity::Program Monitor::HeldProgram() {
    // An empty start together with an inactive program is the same pair that program() produces
    // when the unit reports no start. Goal60 is also the goal that is written when a program is
    // stopped.
    return ::Orvo::Activity::Program(false, Limited<DateTime>(DateTime(), Constants::Ibis::Clock()),
                                     ::Orvo::Activity::Goal60);
}

// ---- the unit

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

// Takes the session number from the first eight bytes of the identity, which must be at least that
// long. Copying with memcpy avoids reading the bytes through a misaligned integer pointer; ToHost
// then puts them into the host's byte order.
std::uint64_t Monitor::session() const {
    unsigned long long raw;
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Monitor::address() const {
    // The result is a reference, so it has to name a value that outlives the call, here the shared
    // empty one built at load.
    return ::Orvo::Exercise::Empty<Optional<std::vector<unsigned char>>>();
}

Optional<std::u16string> const& Monitor::identifier() const {
    // The identifier is asked for once; as soon as it is valid, later calls answer from the cache
    // without any exchange.
    if (identifier_.valid())
        return identifier_;
    Production::Read::Command command;
    Production::Read::Reply reply(command);
    Transaction transaction(const_cast<Monitor*>(this), command, reply);
    ::Orvo::Finch::Run(*this, transaction);
    ::Orvo::Gannet::Answered(reply);
    // The method is const but fills its own cache, hence the cast. When the exchange throws, this
    // line is not reached, the cache stays invalid and the next call asks the unit again.
    auto& held = const_cast<Optional<std::u16string>&>(identifier_);
    ::Orvo::Detail::Restore(held, Optional<std::u16string>(reply.identifier()));
    return identifier_;
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

// ---- user data

::Orvo::User::Settings const& Monitor::readUser() {
    ::Orvo::Finch::Guarded([this] {
        // The person, identifier and name come from three commands that share one transaction.
        // Nothing in user_ changes until all three replies have been received and checked.
        User::Read::Command person;
        User::Read::Reply personReply(person);
        User_identifier::Read::Command identifier;
        User_identifier::Read::Reply identifierReply(identifier);
        User_name::Read::Command name;
        User_name::Read::Reply nameReply(name);
        RunIbis(*this, {Transaction::Item(person, personReply),
                        Transaction::Item(identifier, identifierReply),
                        Transaction::Item(name, nameReply)});
        ::Orvo::Curlew::AssignPerson(personReply, given_.person, user_);
        // The name and identifier pass through given_ on their way into user_, so the setters are
        // handed members that live on after this call instead of locals.
        given_.name = nameReply.name();
        user_.name(given_.name);
        given_.identifier = identifierReply.identifier();
        user_.identifier(given_.identifier);
    });
    return user_;
}

// Stores the new settings first and then sends only what differs from `old`. The commands are
// built from user_, not from the argument, and a failure while building or sending them puts `old`
// back.
void Monitor::writeUser(::Orvo::User::Settings const& settings) {
    ::Orvo::User::Settings const old = user_;
    user_ = settings;
    bool reset = false;
    RestoringIbis(user_, old, [&] {
        Items items;
        Limited<Date> const& birthday = user_.birthday().value();
        Optional<Gender> const& gender = user_.gender().value();
        Limited<::Orvo::Height::Sample> const& height = user_.height().value();
        Limited<::Orvo::Weight::Sample> const& weight = user_.weight().value();
        // Only the birthday and gender count as personal. A change in either also drops the cached
        // activity at the end, whereas a new height or weight alone leaves it in place.
        bool const personal =
            birthday.value() != old.birthday().value().value() || gender != old.gender().value();
        // One command is built from the whole of user_, so a change in one field is enough to send
        // it, provided that at least one of the four is set. A weight going from 70 to 71 queues
        // the command; writing the same settings again queues nothing.
        if ((birthday.usable() || gender.valid() || height.usable() || weight.usable()) &&
            (personal || !(height.value() == old.height().value().value()) ||
             !(weight.value() == old.weight().value().value())))
            ::Orvo::Finch::Add<User::Write::Command, User::Write::Reply>(items, user_);

        Limited<std::vector<unsigned char>> const& identifier = user_.identifier().value();
        // An empty identifier is not sent, even where the limits would let it pass as usable.
        if (!identifier.value().empty() && identifier.usable() &&
            identifier.value() != old.identifier().value().value())
            ::Orvo::Finch::Add<User_identifier::Write::Command>(items, identifier.value());

        Limited<std::u16string> const& name = user_.name().value();
        // The comparison uses a capitalised copy, while the command gets the name as it was given.
        // A name whose capitals equal the held name therefore queues nothing.
        std::u16string capitals = name.value();
        if (name.usable() && Text::Capitalize(capitals) != old.name().value().value())
            ::Orvo::Finch::Add<User_name::Write::Command>(items, name.value());

        RunIbis(*this, items, true);
        // Set only after the run has come back, so that a write the unit refuses does not cost the
        // cached days and exercises.
        reset = personal;
    });
    if (reset)
        resetActivity();
}

// ---- clock

void Monitor::mode(Mode mode) {
    // The mode, dual time, first day and format live in the monitor alone: their setters and
    // getters exchange nothing with the unit.
    given_.mode = mode;
    mode_ = given_.mode;
}

Enum<::Orvo::Clock::Watch::Mode> const& Monitor::mode() {
    return mode_;
}

Limited<DateTime> const& Monitor::datetime() {
    ::Orvo::Finch::Guarded([this] {
        Clock::Read::Command command;
        Clock::Read::Reply reply(command);
        std::uint32_t const elapsed = ReadIbisClock(*this, command, reply);
        // Half of the round trip is added as an estimate of how old the unit's reading is by now.
        // With 401 ms elapsed the integer division adds 200 ms.
        given_.unitTime = DateTime(reply.datetime() + static_cast<long long>(elapsed / 2));
        datetime_ = given_.unitTime;
    });
    return datetime_;
}

void Monitor::datetime(DateTime const& datetime) {
    // The unit keeps two-digit years: refuse what its clock cannot show
    // before anything is sent. Its year travels less 2000 in one byte, so a
    // year before 2000, which the clock's limit lets through, would reach
    // it wrapped (1970 as 2226) and fail every later read of the clock.
    Limit<DateTime> const& clock = Constants::Ibis::Clock();
    // The lower limit itself is accepted, the upper one is not.
    if (datetime.year() < 2000 || datetime < clock.minimum() || !(datetime < clock.maximum())) {
        // The exception carries a reference to the refused time, so the value is copied into a
        // member first; the caller's argument may be gone by the time the exception is handled.
        given_.time = datetime;
        throw Exception::Argument<DateTime&>(given_.time, 0);
    }
    ::Orvo::Finch::Guarded([&] {
        Clock::Read::Command command;
        Clock::Read::Reply reply(command);
        std::uint32_t const elapsed = ReadIbisClock(*this, command, reply);
        given_.unitTime = DateTime(reply.datetime() + static_cast<long long>(elapsed / 2));
        // The cache takes the time the unit had before the write, not the new one. That does no
        // harm to later calls, since datetime() reads the clock afresh each time.
        datetime_ = given_.unitTime;
        // The new time is compared with the reading just taken, down to the minute. With the unit
        // at 12:30:50, setting 12:30:05 sends nothing, while setting 12:31:00 queues a write.
        DateTime const& held = datetime_.value();
        Items items;
        // The seconds are not compared: the read itself takes some.
        if (datetime.year() != held.year() || datetime.month() != held.month() ||
            datetime.day() != held.day() || datetime.hour() != held.hour() ||
            datetime.minute() != held.minute())
            ::Orvo::Finch::Add<Clock::Write::Command>(items, reply, datetime);
        RunIbis(*this, items);
    });
}

void Monitor::dualtime(long long offset) {
    given_.offset = offset;
    dualtime_ = given_.offset;
}

Limited<long long> const& Monitor::dualtime() {
    return dualtime_;
}

Enum<::Orvo::Clock::System> const& Monitor::system() {
    ::Orvo::Finch::Guarded([this] {
        // The clock system is a flag in the clock's reply, so asking for it takes a full clock
        // read. The elapsed time is of no use here and is dropped.
        Clock::Read::Command command;
        Clock::Read::Reply reply(command);
        ReadIbisClock(*this, command, reply);
        given_.system = reply.twelveHour() ? ::Orvo::Clock::H12 : ::Orvo::Clock::H24;
        system_ = given_.system;
    });
    return system_;
}

void Monitor::system(::Orvo::Clock::System system) {
    Enum<::Orvo::Clock::System> const old = system_;
    given_.system = system;
    system_ = given_.system;
    // The restore is wrapped around the guard, so a failure the guard lets out, in whatever form,
    // still puts the old system back.
    RestoringIbis(system_, old, [&] {
        ::Orvo::Finch::Guarded([&] {
            Clock::Read::Command command;
            Clock::Read::Reply reply(command);
            // The system shares its write command with the time, so the clock is read first and
            // the command is built from that reply, the duration of the read and the new system.
            std::uint32_t const elapsed = ReadIbisClock(*this, command, reply);
            Clock::Write::Command write(reply, elapsed, system);
            Clock::Write::Reply written(write);
            RunIbis(*this, {Transaction::Item(write, written)});
        });
    });
}

void Monitor::firstday(DayOfWeek day) {
    given_.day = day;
    firstday_ = given_.day;
}

Enum<DayOfWeek> const& Monitor::firstday() {
    return firstday_;
}

void Monitor::format(::Orvo::Clock::Format const& format) {
    format_ = format;
}

::Orvo::Clock::Format const& Monitor::format() {
    return format_;
}

unsigned int Monitor::alarms() {
    return 0;
}

void Monitor::alarm(unsigned int index, ::Orvo::Clock::Alarm const&) {
    // With no alarms there is no valid index, 0 included, so both alarm methods refuse whatever
    // they are given.
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

::Orvo::Clock::Alarm const& Monitor::alarm(unsigned int index) {
    throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, 0));
}

// ---- activity program

::Orvo::Activity::Program const& Monitor::program() {
    ::Orvo::Monitor::Lock const lock(*this);
    Activity::Read::Command command;
    Activity::Read::Reply reply(command);
    // The goal is not part of the activity reply; it is a byte with an address of its own, read in
    // the same transaction so that start and goal belong together.
    Byte::Read::Command goal(Byte::Address::GoalRead);
    Byte::Read::Reply goalReply(goal);
    RunIbis(*this, {Transaction::Item(command, reply), Transaction::Item(goal, goalReply)});
    ::Orvo::Finch::Guarded([&] {
        given_.start = reply.start();
        program_.start(given_.start);
        // Activity is derived from the start: an empty start means that no program runs, anything
        // else that one does.
        program_.active(given_.start != DateTime());
        program_.goal(goalReply.goal());
    });
    return program_;
}

void Monitor::program(::Orvo::Activity::Program const& program) {
    // The start's year travels less 2000 in one byte, as the clock's does:
    // a program's start before 2000, which the start's limit lets through
    // (its least value stands for no program), would reach the unit
    // wrapped. Refused before anything is sent.
    if (program.active() && program.start().value().year() < 2000) {
        // Copied into a member because the exception refers to it after this call has ended.
        given_.start = program.start().value();
        throw Exception::Argument<DateTime&>(given_.start, 0);
    }
    ::Orvo::Activity::Program const old = program_;
    program_ = program;
    bool const active = program_.active();
    // An inactive program goes to the unit as an empty start with Goal60, whatever start and goal
    // the argument still carries.
    DateTime const start = active ? program_.start().value() : DateTime();
    ::Orvo::Activity::Goal const goal = active ? program_.goal() : ::Orvo::Activity::Goal60;
    Items items;
    // A stop always sends the start, even if the held program was already inactive. An active
    // program sends it only when it has changed.
    bool const startSent = start != old.start().value() || !active;
    if (startSent)
        ::Orvo::Finch::Add<Activity::Write::Command>(items, start, !active);
    // The goal follows the same rule on its own. Changing only the goal of a running program sends
    // this one command, and since startSent is then false, the cached activity survives.
    if (goal != old.goal() || !active)
        ::Orvo::Finch::Add<Byte::Write::Command>(items, Byte::Address::GoalWrite,
                                                 static_cast<std::uint8_t>(goal),
                                                 Byte::Address::GoalRead);
    ::Orvo::Monitor::Lock const lock(*this);
    RestoringIbis(program_, old, [&] { RunIbis(*this, items); });
    if (startSent)
        resetActivity();
}

void Monitor::stop() {
    ::Orvo::Detail::Restore(given_.stopped, program_);
    given_.stopped.active(false);
    program(given_.stopped);
}

// ---- product settings

::Orvo::Product::Settings const& Monitor::readProduct() {
    ::Orvo::Finch::Guarded([this] {
        // The label, the preferences and the face mode are kept apart in the unit, so three
        // commands are needed; they travel as one transaction.
        Word::Read::Command label(Word::LabelRead);
        Word::Read::Reply labelReply(label);
        Preferences::Read::Command preferences;
        Preferences::Read::Reply preferencesReply(preferences);
        Byte::Read::Command face(Byte::Address::FaceRead);
        Byte::Read::Reply faceReply(face);
        RunIbis(*this, {Transaction::Item(label, labelReply),
                        Transaction::Item(preferences, preferencesReply),
                        Transaction::Item(face, faceReply)});
        Preferences::Read::Reply const& read = preferencesReply;
        given_.label = labelReply.label();
        product_.label(given_.label);
        // Buttons, face and keylock are each set as a whole. The held one is copied out, the parts
        // the unit reported are changed and the copy is put back, so that parts the unit does not
        // report keep their held value.
        Optional<Product::Buttons> const& buttons = product_.buttons().value();
        // Copies, not assignments: a held value keeps its own choices.
        ::Orvo::Detail::Restore(given_.buttons, buttons.valid()
                                                    ? buttons.value()
                                                    : Product::Buttons(Optional<bool>(false)));
        given_.buttons.sound(read.sound());
        product_.buttons(given_.buttons);
        Optional<Product::Face> const& held = product_.face().value();
        ::Orvo::Detail::Restore(given_.face, held.valid() ? held.value() : Product::Face());
        given_.faceMode = faceReply.face();
        given_.face.mode(given_.faceMode);
        // Whether the consumption component is shown comes from the preferences reply, not from
        // the face byte, and it is only set on a face that has this component.
        if (given_.face.present(Product::Face::Consumption))
            given_.face.set(Product::Face::Consumption, read.faceActive());
        product_.face(given_.face);
        Optional<Product::Keylock> const& keylock = product_.keylock().value();
        ::Orvo::Detail::Restore(given_.keylock,
                                keylock.valid() ? keylock.value() : Product::Keylock());
        given_.keylock.type(read.keylockType() ? Product::Keylock::Automatic
                                               : Product::Keylock::Manual);
        given_.keylock.state(read.keylockState() ? Product::Keylock::Enabled
                                                 : Product::Keylock::Disabled);
        product_.keylock(given_.keylock);
        given_.language = read.language();
        product_.language(given_.language);
        given_.units = read.imperial() ? Product::Settings::Imperial : Product::Settings::Metric;
        product_.units(given_.units);
        given_.locked = read.locked() ? Product::Settings::Locked : Product::Settings::Unlocked;
        product_.state(given_.locked);
    });
    return product_;
}

void Monitor::writeProduct(::Orvo::Product::Settings const& settings) {
    // Kept both to find out what changed and to put the cache back on failure.
    Product::Settings const old = product_;
    product_ = settings;
    RestoringIbis(product_, old, [&] {
        ::Orvo::Finch::Guarded([&] {
            Items items;
            Limited<std::u16string> const& label = product_.label().value();
            if (label.usable() && label.value() != old.label().value().value())
                ::Orvo::Finch::Add<Word::Write::Command>(items, label.value());

            Optional<Product::Face> const& face = product_.face().value();
            // The command carries only the face's mode, but the whole face is compared, so a
            // change in one of its components sends the mode again as well.
            if (face.valid() && face != old.face().value())
                ::Orvo::Finch::Add<Byte::Write::Command>(items, face.value().mode().value());

            Optional<Product::Buttons> const& buttons = product_.buttons().value();
            Optional<Product::Keylock> const& keylock = product_.keylock().value();
            // The preferences are written as one block, so there must be at least one value to put
            // into it.
            bool const held = buttons.valid() || face.valid() || keylock.valid() ||
                              product_.state().value().usable() ||
                              product_.language().value().usable() ||
                              product_.units().value().usable();
            // The face counts here too, because its consumption component travels with the
            // preferences. Changing only the language queues this one command, changing only the
            // face mode queues two, and changing only the label queues neither this nor the face.
            bool const changed =
                buttons != old.buttons().value() || face != old.face().value() ||
                keylock != old.keylock().value() ||
                product_.state().value().value() != old.state().value().value() ||
                product_.language().value().value() != old.language().value().value() ||
                product_.units().value().value() != old.units().value().value();
            if (held && changed)
                ::Orvo::Finch::Add<Preferences::Write::Command>(items, product_);
            RunIbis(*this, items);
        });
    });
}

::Orvo::Product::Monitor::Sensors const& Monitor::sensors() {
    return ::Orvo::Exercise::Empty<Product::Monitor::Sensors>();
}

// ---- the activity store

namespace {

// A day of the exercise files or of the unit, with `more` added to it;
// the zones are `zones` alone.
::Orvo::Summary::Data IbisSum(::Orvo::Summary::Data const& day, ::Orvo::Summary::Data const& more,
                              std::vector<Duration> const& zones) {
    // `more` may lack an active time or steps, which then count as zero. `day` must have an active
    // time, as its value is taken without asking; both callers pass the day they have just built.
    Optional<Duration> const& active = more.active();
    Optional<unsigned int> const steps = more.steps();
    Optional<unsigned int> const daySteps = day.steps();
    // The durations are added as long long and turned back into a Duration afterwards. Two entries
    // of one exercise each, with 600 and 900 steps, become one with 2 exercises and 1500 steps.
    long long const duration = static_cast<long long>(day.duration()) + more.duration();
    long long const busy = static_cast<long long>(day.active().value()) +
                           (active.valid() ? static_cast<long long>(active.value()) : 0);
    return ::Orvo::Summary::Data(
        day.exercises() + more.exercises(), Duration(duration), Duration(busy),
        ::Orvo::Consumption::Sample(day.consumption().joules() + more.consumption().joules()),
        (daySteps.valid() ? daySteps.value() : 0) + (steps.valid() ? steps.value() : 0), zones);
}

// The 30-second interval of the day in which `time` falls.
std::uint32_t IbisSlot(Time const& time) {
    // The division rounds down: 01:00:45 is 3645 seconds and falls into interval 121. The last
    // interval of a day, reached at 23:59:30, is 2879.
    return (time.hour() * 3600u + time.minute() * 60u + time.second()) / 30u;
}

// The intervals of one day.
constexpr std::uint32_t IbisSlotsADay = 2880;

} // namespace

Exercise& Monitor::own(::Orvo::Exercise::Abstract const& exercise) {
    // The match is by address, not by content. An exercise of another monitor is refused, and so
    // is one that resetActivity() has retired, because it has left this list.
    for (::Orvo::Exercise::Abstract* mine : exercises_) {
        if (mine && mine == &exercise) {
            if (auto* const ibis = dynamic_cast<Exercise*>(mine))
                return *ibis;
            break;
        }
    }
    ::Orvo::Exercise::Foreign(exercise);
}

std::vector<::Orvo::Exercise::Abstract*> const& Monitor::exercises() {
    // Only a null at the front starts a listing. An empty list is returned as it is, without
    // asking the unit.
    if (!exercises_.empty() && !exercises_.front())
        listExercises();
    return exercises_;
}

void Monitor::listExercises() {
    ::Orvo::Monitor::Lock const lock(*this);
    // The length of the list is the only record of how many files there are, so it is saved before
    // the list is cleared and used again if the listing fails.
    std::size_t const files = exercises_.size();
    exercises_.clear();
    exerciseDays_.clear();
    try {
        // The map sorts the files by start and keeps one exercise for each start. It also owns
        // them while the remaining files are read, so a failure halfway frees those already built.
        std::map<DateTime, std::unique_ptr<Exercise>> listed;
        unsigned int k = 0;
        for (std::size_t i = 0; i < files; ++i) {
            // `false` asks for the header alone, which is enough for the start and duration;
            // download() passes `true` to get the body.
            File::Command command(static_cast<std::uint8_t>(i & 0xFF), false);
            File::Reply reply(command);
            RunIbis(*this, {Transaction::Item(command, reply)});
            auto exercise = std::make_unique<Exercise>(reply);
            Date const date = exercise->start().date();
            ::Orvo::Summary::Data data(1, exercise->duration(), Duration(), exercise->consumption(),
                                       exercise->steps(), {});
            auto const same = exerciseDays_.find(date);
            if (same != exerciseDays_.end()) {
                // The zones of the earlier files are not carried.
                data = IbisSum(data, same->second.results(), {});
                // The earlier entry goes only after its results have been added to `data`, and
                // before the emplace below, which would not replace an existing date. Files of 2
                // and 3 hours on one date end as one day of 5 hours with 2 exercises.
                exerciseDays_.erase(same);
            }
            // A day made of several files carries the number of the last one read for it.
            exerciseDays_.emplace(
                date, ::Orvo::Summary::Day(Optional<unsigned int>(k), date, data, false));
            // Copied out before the exercise is moved into the map, as the pointer cannot be used
            // after that.
            DateTime const start = exercise->start();
            listed.emplace(start, std::move(exercise));
            ++k;
        }
        // Ownership passes to exercises_, now in order of start. loadSamples() and buildRecords()
        // depend on that order to find neighbouring files and the files of one day.
        for (auto& entry : listed)
            exercises_.push_back(entry.second.release());
    } catch (::Orvo::Exception::Abstract const& failure) {
        // Nothing kept, but the files stay to be listed by the next call.
        for (::Orvo::Exercise::Abstract* exercise : exercises_)
            delete exercise;
        exercises_.assign(files, nullptr);
        exerciseDays_.clear();
        // Connection failures leave unchanged and the library's other exceptions are wrapped in
        // one, so callers have a single type to handle. buildDays() and buildRecords() do the
        // same.
        if (dynamic_cast<::Orvo::Connection::Exception const*>(&failure))
            throw;
        throw ::Orvo::Connection::Exception(failure);
    }
}

void Monitor::download(Exercise& exercise) {
    File::Command command(static_cast<std::uint8_t>(exercise.index() & 0xFF), true);
    File::Reply reply(command);
    RunIbis(*this, {Transaction::Item(command, reply)});
    exercise.samples() = reply.decode();
    exercise.states() = reply.states();
    // Adds the file to the figure that allocation() reports: 100 samples in the reply add 119.
    // Callers download only when the exercise has no samples yet, so that a file already loaded is
    // not counted again.
    memory_ += static_cast<std::uint32_t>(reply.samples().size()) + 19;
}

void Monitor::loadSamples() {
    if (samplesLoaded_ || exercises_.empty())
        return;
    DateTime dayStart;
    // A state for a day's start before any marker was seen: awake.
    ::Orvo::Activity::State lastZero = ::Orvo::Activity::Awake;
    // Goes through the files in neighbouring pairs. Writing the bound as `at + 1` keeps an empty
    // list from wrapping below zero. A single file makes no pair and is left for samples() to
    // download.
    for (std::size_t at = 0; at + 1 < exercises_.size(); ++at) {
        auto* const first = dynamic_cast<Exercise*>(exercises_[at]);
        auto* const second = dynamic_cast<Exercise*>(exercises_[at + 1]);
        if (!first || !second)
            continue;
        // The first pair always counts as a new day; later pairs do so only when their dates
        // differ.
        bool const newDay = !(first->start().date() == second->start().date() && at != 0);
        if (newDay)
            dayStart = second->start();
        // Each inner file belongs to two pairs, and the check for samples keeps the second visit
        // from downloading it again.
        for (Exercise* exercise : {first, second})
            if (exercise->samples().empty())
                download(*exercise);
        std::vector<::Orvo::Met::Sample>& later = second->samples();
        // A file that starts exactly at midnight gives its first sample to the file before it. If
        // it had 10 samples it keeps 9, and the earlier file grows by one; its start is not
        // changed.
        if (!later.empty() && second->start().time() == Time()) {
            first->samples().push_back(later.front());
            later.erase(later.begin());
        }
        // Remembers the opposite of the earlier file's last marker: Asleep after Awake, and Awake
        // after anything else. A file without markers leaves the value alone, so it carries over
        // to the next pair.
        if (!first->states().empty())
            lastZero = first->states().rbegin()->second == ::Orvo::Activity::Awake
                           ? ::Orvo::Activity::Asleep
                           : ::Orvo::Activity::Awake;
        ::Orvo::Activity::Record::States& states = second->states();
        // A marker is added at midnight only if the file opens a new day, has markers and does not
        // already have one at its start. A first marker at 06:30 gets one at 00:00 of the same
        // date put before it.
        if (newDay && !states.empty() && states.begin()->first != dayStart)
            states.emplace(DateTime(states.begin()->first.date(), Time()), lastZero);
    }
    // A second pass would move another sample across each midnight, so the work is marked as done
    // until resetActivity() drops the list.
    samplesLoaded_ = true;
}

std::vector<::Orvo::Met::Sample> const&
Monitor::samples(::Orvo::Exercise::Abstract const& exercise) {
    // The order matters: the files must be listed before own() can recognise the exercise, and the
    // samples must have been moved between neighbours before they are handed out.
    exercises();
    loadSamples();
    Exercise& mine = own(exercise);
    // Reached by a file that stands alone and so was in no pair.
    if (mine.samples().empty())
        download(mine);
    return mine.samples();
}

unsigned int Monitor::count(::Orvo::Exercise::Abstract const&) {
    return 0;
}

std::vector<::Orvo::Summary::Week> const& Monitor::weeks() {
    return ::Orvo::Exercise::Empty<std::vector<::Orvo::Summary::Week>>();
}

std::vector<::Orvo::Summary::Day> const& Monitor::days() {
    // An empty result is not remembered: as long as there are no days, each call asks the unit
    // again.
    if (days_.empty())
        buildDays();
    return dayList_;
}

void Monitor::buildDays() {
    ::Orvo::Monitor::Lock const lock(*this);
    days_.clear();
    dayList_.clear();
    Activity::Result::Command command;
    Activity::Result::Reply reply(command);
    RunIbis(*this, {Transaction::Item(command, reply)});
    try {
        for (unsigned int i = 0; i < reply.count(); ++i) {
            // The unit lists its zones from the highest class down.
            std::vector<Duration> zones;
            // The test comes before the decrement, so the unsigned counter runs from Zones - 1
            // down to 0 without wrapping. This turns the unit's order round, and the lowest class
            // ends at position 0, which buildRecords() uses as the class.
            for (unsigned int zone = Activity::Result::Reply::Zones; zone-- > 0;)
                zones.push_back(reply.zone(i, zone));
            Date const date = reply.date(i);
            ::Orvo::Summary::Data data(1, reply.total(i), reply.active(i),
                                       ::Orvo::Curlew::Kilocalories(reply.kilocalories(i)),
                                       reply.steps(i), zones);
            auto const same = days_.find(date);
            if (same != days_.end()) {
                // The unit sent the date twice: one day of both.
                ::Orvo::Summary::Data const& earlier = same->second.results();
                // The zones are added here one by one because IbisSum() takes the zones it is
                // given and does not add them itself.
                for (std::size_t k = 0; k < zones.size() && k < earlier.zones().size(); ++k)
                    zones[k] = Duration(static_cast<long long>(zones[k]) + earlier.zones()[k]);
                data = IbisSum(data, earlier, zones);
                // `earlier` refers into this entry, so it can be erased only after both sums are
                // done.
                days_.erase(same);
            }
            days_.emplace(date, ::Orvo::Summary::Day(Optional<unsigned int>(i), date, data, false));
        }
        // Called for its side effect: listing the files fills exerciseDays_, which the next loop
        // reads.
        exercises();
        // The unit's own day wins over the one its files make.
        for (auto const& entry : exerciseDays_)
            if (days_.find(entry.first) == days_.end())
                days_.emplace(entry.first, ::Orvo::Summary::Day(entry.second.index(), entry.first,
                                                                entry.second.results(), false));
        // The map is ordered by date, so the list runs from the oldest day to the newest.
        for (auto const& entry : days_)
            dayList_.push_back(entry.second);
    } catch (::Orvo::Exception::Abstract const& failure) {
        // Both are emptied so that days() does not take a half-built set for a complete one.
        days_.clear();
        dayList_.clear();
        if (dynamic_cast<::Orvo::Connection::Exception const*>(&failure))
            throw;
        throw ::Orvo::Connection::Exception(failure);
    }
}

std::vector<::Orvo::Activity::Record> const& Monitor::records() {
    if (records_.empty())
        buildRecords();
    return records_;
}

void Monitor::buildRecords() {
    try {
        // Besides the days this also has the exercises listed, which the search below needs.
        days();
        // Records copy their samples: grown in place, none is copied twice.
        records_.reserve(days_.size());
        unsigned int n = 0;
        for (auto const& entry : days_) {
            Date const& date = entry.first;
            ::Orvo::Summary::Data const& day = entry.second.results();
            ::Orvo::Activity::Record::Shared zones;
            unsigned int k = 0;
            // A zone's position in the day becomes its activity class, so the order set in
            // buildDays() must be kept.
            for (Duration const& inside : day.zones())
                zones.push_back(std::make_shared<Zone>(inside, k++));
            // The monitor keeps a share of the zones next to the record's own; resetActivity()
            // clears the records but not this list.
            zones_.insert(zones_.end(), zones.begin(), zones.end());
            // The exercises are sorted by start, so the files of one date stand together: this
            // finds the first, and the loop below runs on until the date changes.
            auto at = std::find_if(exercises_.begin(), exercises_.end(),
                                   [&](::Orvo::Exercise::Abstract const* exercise) {
                                       return exercise && exercise->start().date() == date;
                                   });
            if (at == exercises_.end()) {
                // A day the unit reports without any file still gets a record, with its totals and
                // zones but no samples or states.
                records_.emplace_back(n++, date, Time(), day.duration(), day.active(),
                                      day.consumption(), day.steps(), zones);
                continue;
            }
            Time time;
            std::vector<::Orvo::Met::Sample> mets;
            ::Orvo::Activity::Record::States states;
            // The interval just after the last sample joined so far. A first file at 01:00 with
            // 100 samples starts at 120 and sets it to 220; one starting at 02:00, interval 240,
            // is then preceded by 20 zero samples.
            std::uint32_t end = 0;
            for (bool first = true; at != exercises_.end() && *at && (*at)->start().date() == date;
                 ++at, first = false) {
                std::uint32_t const s = IbisSlot((*at)->start().time());
                std::vector<::Orvo::Met::Sample> const& theirs = samples(**at);
                std::uint32_t const length = static_cast<std::uint32_t>(theirs.size());
                if (first) {
                    time = (*at)->start().time();
                    // Counted from the first file's end, so the next gap
                    // does not count its samples again.
                    end = s + length;
                } else if (!mets.empty()) {
                    std::uint32_t gap = s - end;
                    // A file that begins before `end` makes the unsigned difference wrap: 200 -
                    // 220 gives 4294967276. Anything above a day's worth of intervals is therefore
                    // taken as no gap.
                    if (gap > IbisSlotsADay)
                        gap = 0;
                    mets.insert(mets.end(), gap, ::Orvo::Met::Sample(0.0f));
                    // After an overlap the samples are still appended at the old end, so the count
                    // goes on from there: with `end` at 220, a file of 50 samples starting at 200
                    // moves it to 270, not 250.
                    end = end < s ? s + length : end + length;
                }
                mets.insert(mets.end(), theirs.begin(), theirs.end());
                // The markers arrive with the file's body, so this has to follow the call to
                // samples() above.
                for (auto const& marker : this->own(**at).states())
                    states.insert(marker);
            }
            records_.emplace_back(n++, date, time, day.duration(), day.active(), day.consumption(),
                                  day.steps(), zones, mets, states);
        }
    } catch (::Orvo::Exception::Abstract const& failure) {
        // records() builds only when the list is empty, so a partial list left here would be
        // returned as complete from then on.
        records_.clear();
        if (dynamic_cast<::Orvo::Connection::Exception const*>(&failure))
            throw;
        throw ::Orvo::Connection::Exception(failure);
    }
}

std::vector<::Orvo::Zone::Base*> const& Monitor::zones(::Orvo::Exercise::Abstract const&) {
    return ::Orvo::Exercise::Empty<std::vector<::Orvo::Zone::Base*>>();
}

::Orvo::Consumption::Sample const& Monitor::consumption(::Orvo::Exercise::Abstract const&) {
    return Constants::Ibis::Energy();
}

Optional<float> const& Monitor::fat(::Orvo::Exercise::Abstract const& exercise) {
    // The answer is always empty, but the exercise is still checked: own() refuses one that is not
    // in this monitor's list, which has to be read first. The zones, consumption, steps and count
    // methods ignore their argument.
    exercises();
    own(exercise);
    return ::Orvo::Exercise::Empty<Optional<float>>();
}

unsigned int Monitor::steps(::Orvo::Exercise::Abstract const&) {
    return 0;
}

void Monitor::reset(unsigned char value) {
    ::Orvo::Monitor::Lock const lock(*this);
    // Any value other than 0 is sent as 1.
    Byte::Write::Command command(Byte::Address::Erase, value != 0 ? 1 : 0);
    Byte::Write::Reply reply(command);
    RunIbis(*this, {Transaction::Item(command, reply)});
    // Comes after the exchange, so an erase that fails leaves the cached activity as it was.
    resetActivity();
}

void Monitor::resetActivity() {
    // The records are built from the days, and the days partly from the exercises, so they are all
    // dropped together; keeping one would mix old and new data.
    records_.clear();
    days_.clear();
    dayList_.clear();
    exerciseDays_.clear();
    // Callers may still hold the exercises: they go with the monitor.
    for (::Orvo::Exercise::Abstract* exercise : exercises_)
        if (exercise)
            retired_.emplace_back(exercise);
    // No null slots are left behind, so exercises() returns an empty list instead of starting a
    // listing.
    exercises_.clear();
    memory_ = 0;
    samplesLoaded_ = false;
}

void Monitor::allocation(float& low, float& high) {
    // The usage counts downloaded samples, so the files have to be loaded first. Asking for the
    // samples of the first exercise is enough, because samples() loads the neighbouring files
    // along with it.
    if (!samplesLoaded_ && !exercises_.empty()) {
        exercises();
        if (!exercises_.empty())
            samples(*exercises_.front());
    }
    // Each file counts 10 on top of what download() added for it. Two files with 100 samples each
    // come to 20 + 2 * 119 = 258.
    std::uint32_t const usage = 10 * static_cast<std::uint32_t>(exercises_.size()) + memory_;
    // Below the capacity `low` is the share in use and `high` stays at 1. From the capacity on
    // both are 1, so the share cannot exceed the whole.
    if (usage < Capacity) {
        low_ = static_cast<float>(static_cast<double>(usage) / Capacity);
        high_ = 1.0f;
    } else {
        low_ = high_ = 1.0f;
    }
    low = low_;
    high = high_;
}

} // namespace Ibis
} // namespace Orvo
