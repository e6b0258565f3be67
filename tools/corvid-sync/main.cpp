// corvid-sync: the demo's console stand-in for the wizard's transfer row.
// It follows the device service through the program's listener, pairs with
// each unit that appears with an address, and synchronises each mounted unit
// with the web service in one run of its phases, one unit after the other.
// For every phase it prints its start, its percentages, mini-messages,
// dialogs (answered as a user would: yes, else ok), its end state and
// message; after each run the result table and the unit's clock as the unit
// then reads it (the service's watch time sets it), which the demo compares
// with this computer's local time. Passwords and pairing codes are never
// printed.
//
//   corvid-sync --web https://127.0.0.1:PORT --ca CA.pem --account-file FILE
//               [--units N] [--seconds S]
//
// FILE holds "<email>:<password>" on its first line. The program ends when N
// runs (default 2) have ended, or after S seconds (default 120).
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/presence/listener.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/syncphase.h"
#include "corvid/web/soap/transformtypes.h"

#include "liborvo/clock/watch.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Flushed after the line, so that a program reading this output through a pipe sees it at once and
// not when a buffer fills. The text goes in as an argument of %s, so a percent sign in a unit's
// message is printed as it stands.
void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The number is the index into the table, so the names must keep the order of the phase state
// values, and the bound 7 must grow with the table. State 3 gives "done with error"; 7 or -1 gives
// "?".
const char* phaseStateName(int state) {
    static const char* const names[] = {"running",         "offline", "done",
                                        "done with error", "failed",  "error",
                                        "cancelled"};
    return state >= 0 && state < 7 ? names[state] : "?";
}

// The switch has no default, so a compiler can warn when a state is added without a name; a value
// outside the enumeration falls through to "?".
const char* processStateName(Corvid::SyncProcessState state) {
    switch (state) {
    case Corvid::PROCESS_RUNNING:
        return "running";
    case Corvid::PROCESS_OFFLINE:
        return "offline";
    case Corvid::PROCESS_DONE:
        return "done";
    case Corvid::PROCESS_DONE_WITH_MESSAGES:
        return "done with messages";
    case Corvid::PROCESS_FAILED:
        return "failed";
    case Corvid::PROCESS_CANCELLED:
        return "cancelled";
    }
    return "?";
}

// Takes the plain number from a phase's outcome. Anything but 1, 2 or 3, zero included, reads as
// "nothing".
const char* directionName(int direction) {
    switch (direction) {
    case 1:
        return "both ways";
    case 2:
        return "to the unit";
    case 3:
        return "to the web";
    default:
        return "nothing";
    }
}

// A unit passes from pair() to mounted(), which queues it, then next() starts its run and ended()
// reports it and calls next() again. run_ is the gate: while it is set no other run starts. The
// pairing threads do not print themselves but post their lines to this object's thread.
class SyncConsole : public QObject {
public:
    // The signals are connected here, before start() opens the listener, so a unit that is already
    // there is not missed. With this object as context, a signal raised on another thread is
    // delivered on this object's thread.
    SyncConsole(int units) : units_(units) {
        connect(&listener_, &ListenerExtension::SIGNAL_available, this,
                [](const Orvo::Monitor::Channel* channel) {
                    say(QStringLiteral("transfer unit %0 available")
                            .arg(QString::fromStdU16String(channel->trademark())));
                });
        connect(&listener_, &ListenerExtension::SIGNAL_appeared, this,
                [this](const Orvo::Monitor::Description* description) { pair(*description); });
        connect(&listener_, &ListenerExtension::SIGNAL_connected, this,
                [this](HRMLocal* unit) { mounted(unit); });
    }

    // The order matters: the run ends first, then the handle on its unit goes, then the pairing
    // threads, which call the listener, are joined, and the listener closes last.
    ~SyncConsole() override {
        // A run cut short by the time limit ends before its unit's
        // listener goes.
        if (run_) {
            run_->stop(Corvid::PROCESS_CANCELLED);
            // A QThread must not be destroyed while it runs, so the delete waits for the thread to
            // end. The finished signal of such a run reaches no ended(), as this object goes
            // before the event loop could deliver it.
            run_->wait();
            delete run_;
        }
        handle_.reset();
        std::vector<std::thread> pairings;
        {
            // The lock covers just the swap, so it is not held while a slow pairing is joined. The
            // join itself is needed: destroying a joinable std::thread ends the program.
            std::lock_guard<std::mutex> hold(mutex_);
            pairings.swap(pairings_);
        }
        for (std::thread& pairing : pairings)
            pairing.join();
        listener_.close();
    }

    bool start() { return listener_.startup(); }
    // True when the wanted number of runs ended well. With two units wanted, one good run and one
    // failed give 1 == 2, so false; a time limit that cuts a run short gives false too.
    bool allGood() const { return good_ == units_; }

private:
    // Pairs with a code of our own, then authenticates with the password the
    // service gave, as the program does; neither is shown.
    void pair(const Orvo::Monitor::Description& description) {
        // What the thread needs is copied out here, so it does not depend on how long the
        // description lives.
        const QString unit = QString::fromStdU16String(description.identifier());
        say(QStringLiteral("unit %0 appeared; pairing").arg(unit));
        const std::uint64_t session = description.session();
        const std::vector<unsigned char> address = description.address();
        std::random_device seed;
        // The remainder lies in 0 to 8999, so the code has four digits and no leading zero: a seed
        // of 12345 leaves 3345 and gives 4345.
        const std::u16string code = QString::number(1000 + seed() % 9000).toStdU16String();
        std::lock_guard<std::mutex> hold(mutex_);
        // On a thread of its own, so that a slow exchange with the unit does not hold up the event
        // loop, and with it the other units' signals.
        pairings_.emplace_back([this, session, address, code, unit] {
            try {
                std::u16string password;
                // The second call is made only if the first returns true, and it takes the
                // password that the first one left in the variable. The unit counts as paired when
                // both succeed.
                const bool paired = listener_.authenticate(session, address, code, password) &&
                                    listener_.authenticate(session, address, u"", password);
                QMetaObject::invokeMethod(this, [unit, paired] {
                    say(QStringLiteral("unit %0 %1").arg(unit, paired ? "paired" : "refused"));
                });
            } catch (const Orvo::Exception::Abstract& e) {
                // Copied into a string now, since the exception is gone by the time the posted
                // line is printed.
                const QString reason = QString::fromLatin1(e.name());
                QMetaObject::invokeMethod(this, [unit, reason] {
                    say(QStringLiteral("unit %0 not paired: %1").arg(unit, reason));
                });
            }
        });
    }

    void mounted(HRMLocal* unit) {
        say(QStringLiteral("unit %0 mounted: %1, link type %2")
                .arg(unit->address(), unit->model())
                .arg(int(unit->linkType())));
        // Queued even when nothing runs; next() takes it out at once if it can, otherwise ended()
        // gets to it later.
        waiting_ << unit;
        next();
    }

    // Called after each mount and after each run but the last. It does nothing while a run is
    // under way or when no unit waits, so neither caller has to check.
    void next() {
        if (run_ || waiting_.isEmpty())
            return;
        HRMLocal* unit = waiting_.takeFirst();
        QList<SyncPhase*> phases = factory_.createPhases(unit);
        // The name is kept as text because ended() and sayClock() print it when the unit itself
        // may be gone.
        unit_ = unit->model();
        // Kept past the run, whose end the clock is read after.
        handle_ = unit->sharedFromThis();
        say(QStringLiteral("== sync of the %0 at %1: %2 phases")
                .arg(unit_, unit->address())
                .arg(phases.size()));
        // The phases are watched before the run starts, so the first state of the first phase is
        // seen too.
        for (SyncPhase* phase : phases)
            watch(phase);
        run_ = new DataSynchronizer(nullptr, phases, unit,
                                    DataSynchronizerFactory::createWebMonitors(nullptr, unit),
                                    Common::getTransformTypes());
        connect(run_, &DataSynchronizer::SIGNAL_updateSyncPercentages, this, [](int total) {
            say(QStringLiteral("   total %0%").arg(total));
        });
        connect(run_, &DataSynchronizer::SIGNAL_miniMessage, this,
                [](const QString& message) { say(QStringLiteral("   \"%0\"").arg(message)); });
        connect(run_, &DataSynchronizer::SIGNAL_wizCommand, this, [](Corvid::CVCommand command) {
            say(QStringLiteral("   wizard command %0").arg(int(command)));
        });
        // The flag and the two further strings are not needed for an answer; the phase is, as its
        // slot is what takes the answer.
        connect(run_, &DataSynchronizer::SIGNAL_showDialog, this,
                [this](bool, QHash<QDialogButtonBox::StandardButton, QString> buttons,
                       QString title, QString message, QString, QString, SyncPhase* phase) {
                    answer(buttons, title, message, phase);
                });
        // finished is raised on the run's thread, so ended() is queued to this object's thread and
        // may start the next run from there.
        connect(run_, &QThread::finished, this, [this] { ended(); });
        run_->resetProgress();
        run_->start(0);
    }

    void watch(SyncPhase* phase) {
        // The class name serves as the phase's label in the output. The lambda holds a copy, so it
        // need not ask the phase again.
        const QString name = QString::fromLatin1(phase->metaObject()->className());
        connect(phase, &SyncPhase::SIGNAL_myState, this,
                [this, name](int index, int percent, Corvid::SyncPhaseState state,
                             const QString& message) {
                    // A phase has no start signal here: the first state seen for an index counts
                    // as its start. ended() empties the list, so that index 0 is announced again
                    // in the next run.
                    if (!started_.contains(index)) {
                        started_ << index;
                        say(QStringLiteral(" phase %0 %1 starts").arg(index).arg(name));
                    }
                    QString line = QStringLiteral("   %0 %1% %2")
                                       .arg(name)
                                       .arg(percent)
                                       .arg(phaseStateName(state));
                    if (!message.isEmpty())
                        line += QStringLiteral(": ") + message;
                    say(line);
                });
    }

    // As a user would: yes where asked, else the one button there is.
    void answer(const QHash<QDialogButtonBox::StandardButton, QString>& buttons,
                const QString& title, const QString& message, SyncPhase* phase) {
        say(QStringLiteral("   dialog \"%0\": %1").arg(title, message));
        // Stays null when neither Yes nor Ok is offered, and the dialog is then left unanswered.
        // Yes wins if both are there.
        const char* slot = nullptr;
        QDialogButtonBox::StandardButton chosen = QDialogButtonBox::NoButton;
        if (buttons.contains(QDialogButtonBox::Yes)) {
            slot = "SLOT_yes";
            chosen = QDialogButtonBox::Yes;
        } else if (buttons.contains(QDialogButtonBox::Ok)) {
            slot = "SLOT_ok";
            chosen = QDialogButtonBox::Ok;
        }
        // indexOfSlot() wants the full signature, "SLOT_yes()", while invokeMethod() below takes
        // the bare name. Without this test a phase lacking the slot would be reported as answered
        // although nothing was called.
        if (!phase || !slot ||
            phase->metaObject()->indexOfSlot(QByteArray(slot) + "()") < 0) {
            say(QStringLiteral("   (left unanswered)"));
            return;
        }
        say(QStringLiteral("   answered \"%0\"").arg(buttons.value(chosen)));
        // Queued, so the phase takes the answer from its own thread's event loop, after this
        // handler has returned.
        QMetaObject::invokeMethod(phase, slot, Qt::QueuedConnection);
    }

    void ended() {
        DataSynchronizer* run = run_;
        // Cleared first, as next() at the end refuses to start a run while this is set.
        run_ = nullptr;
        started_.clear();
        say(QStringLiteral("== %0 synchronised: %1").arg(unit_, processStateName(run->processState())));
        const QHash<int, SyncPhaseOutcome> results = run->phaseResults();
        QList<int> types = results.keys();
        // The keys of a QHash come in no fixed order; sorted, the tables of two runs can be
        // compared line by line.
        std::sort(types.begin(), types.end());
        say(QStringLiteral("   result table (phase type, direction, result):"));
        // The type is right-aligned in two places. The negative width pads the direction on the
        // right to 11, the length of "to the unit", the longest name, so the results line up.
        for (int type : types)
            say(QStringLiteral("   %1  %2  %3")
                    .arg(type, 2)
                    .arg(QString::fromLatin1(directionName(results.value(type).first)), -11)
                    .arg(results.value(type).second));
        // Must come before next(), which overwrites both the name and the handle that it uses.
        sayClock();
        // Done with messages counts as good as well; offline, failed and cancelled do not.
        const Corvid::SyncProcessState state = run->processState();
        if (state == Corvid::PROCESS_DONE || state == Corvid::PROCESS_DONE_WITH_MESSAGES)
            ++good_;
        run->deleteLater();
        // Counts the run whatever its result. With two units wanted, the first end gives 1 and
        // goes on to next(), the second gives 2 and quits, leaving any further waiting unit alone.
        if (++ended_ >= units_) {
            QCoreApplication::quit();
            return;
        }
        next();
    }

    // The unit's date and time as it reads them after its run, as a clock
    // time (the unit's clock knows no zone): what a person sees on it.
    void sayClock() {
        // Taken out of the member, so this function holds the console's last reference and gives
        // it up on return.
        const QSharedPointer<HRMLocal> unit = std::exchange(handle_, {});
        Orvo::Monitor::Abstract* device = unit ? unit->reserve() : nullptr;
        if (!device) {
            say(QStringLiteral("   clock of the %0: not read, the unit is gone").arg(unit_));
            return;
        }
        // Errors are caught here so that the release() below is reached after every successful
        // reserve(). A clock that can't be read is just reported; it does not change the run's
        // result.
        try {
            if (auto* watch = dynamic_cast<Orvo::Clock::Watch*>(device)) {
                // Held until the block ends, so the unit stays locked while its time is read.
                const Orvo::Monitor::Lock lock(*device);
                const QDateTime clock = Common::toQDateTime(watch->datetime().value());
                say(QStringLiteral("   clock of the %0: %1")
                        .arg(unit_, clock.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
            } else {
                say(QStringLiteral("   clock of the %0: the unit keeps none").arg(unit_));
            }
        } catch (const Orvo::Exception::Abstract& e) {
            say(QStringLiteral("   clock of the %0: not read: %1")
                    .arg(unit_, QString::fromLatin1(e.name())));
        }
        unit->release();
    }

    // Declared first and so destroyed last, after the members that work with its units.
    ListenerExtension listener_;
    DataSynchronizerFactory factory_;
    const int units_;
    int ended_ = 0;
    int good_ = 0;
    // Units are appended at the end and taken from the front, so they are synchronised in the
    // order in which they were mounted.
    QList<HRMLocal*> waiting_;
    // Null means that no run is under way. The QPointer also turns null by itself if the run is
    // deleted elsewhere.
    QPointer<DataSynchronizer> run_;
    QString unit_;
    QSharedPointer<HRMLocal> handle_;
    QList<int> started_;
    std::mutex mutex_;
    // Finished threads stay in here as well, until the destructor joins them all.
    std::vector<std::thread> pairings_;
};

// Returns 2, so that a wrong command line can be told from a failed sync, which gives 1.
int syncUsage() {
    std::fprintf(stderr, "usage: corvid-sync --web URL --ca FILE --account-file FILE "
                         "[--units N] [--seconds S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString web, ca, accountFile;
    int units = 2, seconds = 120;
    for (int i = 1; i < args.size(); ++i) {
        // Each option takes a value, so a name standing last is a usage error. For "--units 3" at
        // index 1, the value is read at index 2 and the name is then found at i - 1.
        if (i + 1 >= args.size())
            return syncUsage();
        const QString& value = args[++i];
        if (args[i - 1] == QLatin1String("--web"))
            web = value;
        else if (args[i - 1] == QLatin1String("--ca"))
            ca = value;
        else if (args[i - 1] == QLatin1String("--account-file"))
            accountFile = value;
        else if (args[i - 1] == QLatin1String("--units"))
            units = value.toInt();
        else if (args[i - 1] == QLatin1String("--seconds"))
            seconds = value.toInt();
        else
            return syncUsage();
    }
    // toInt() gives 0 for text that is no number, so "--units abc" is turned away here too.
    if (web.isEmpty() || ca.isEmpty() || accountFile.isEmpty() || units < 1 || seconds < 1)
        return syncUsage();
    QFile file(accountFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "corvid-sync: cannot read the account file\n");
        return 1;
    }
    const QString entry = QString::fromUtf8(file.readLine()).trimmed();
    // Split at the first colon, so a password may hold colons itself: "a@b:c:d" gives "a@b" and
    // "c:d". A missing colon (-1) and an empty address (0) are both refused.
    const int colon = entry.indexOf(QLatin1Char(':'));
    if (colon <= 0) {
        std::fprintf(stderr, "corvid-sync: the account file holds <email>:<password>\n");
        return 1;
    }
    const QList<QSslCertificate> authority = QSslCertificate::fromPath(ca);
    if (authority.isEmpty()) {
        std::fprintf(stderr, "corvid-sync: no certificate in %s\n", qPrintable(ca));
        return 1;
    }
    AppSettings::setSessionCredentials(entry.left(colon), entry.mid(colon + 1));
    AppSettings::setSoapHost(web);
    AppSettings::setExtraCaCertificates(authority);
    // The program's own wait before it tells the user that the service is
    // slow; a settings store that never held one would read 0 and tell it
    // at every request.
    AppSettings::setConnectionWaitTime(15000);
    say(QStringLiteral("web service %0, account %1").arg(web, entry.left(colon)));

    // Kept outside the block, so that the console is destroyed, and its threads have ended, while
    // the application object still exists.
    int status = 0;
    {
        SyncConsole console(units);
        if (!console.start()) {
            std::fprintf(stderr, "corvid-sync: the device service does not answer\n");
            return 1;
        }
        QTimer::singleShot(seconds * 1000, &app, [] {
            say(QStringLiteral("corvid-sync: time is up"));
            QCoreApplication::quit();
        });
        app.exec();
        // Read before the console goes: a run that its destructor cancels has not been counted as
        // good.
        status = console.allGood() ? 0 : 1;
    }
    return status;
}
