/*
 * Makes the device listener, trying again on a timer for as long as its constructor throws.
 * start() makes the first try and init() each later one; both share the listener pointer and the
 * failure count. Success hands the listener out by signal and ends the timer.
 */
#include "corvid/presence/initializer.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/listener.h"

#include "liborvo/system/exception.h"

namespace {

constexpr int kInitializerFirstInterval = 5000;
constexpr int kInitializerLaterInterval = 30000;
// The try after which the user is asked to start the service.
constexpr int kInitializerPatience = 12;

} // namespace

Initializer::Initializer(QObject* parent) : QObject(parent), timer(new QTimer(this)) {
    // The listener may also travel through a queued connection.
    qRegisterMetaType<ListenerExtension*>("ListenerExtension*");
    timer->setInterval(kInitializerFirstInterval);
    connect(timer, &QTimer::timeout, this, &Initializer::init);
}

void Initializer::start() {
    listener = nullptr;
    failures = 0;
    init();
    if (!listener)
        timer->start();
}

void Initializer::init() {
    if (listener)
        return;
    try {
        listener = new ListenerExtension();
    } catch (const Orvo::Exception::Abstract&) {
        ++failures;
        if (failures == 1)
            AppLog::write(1, QStringLiteral("Orvod is not running. Waiting orvod to start..."));
        // The try in start() counts as the first, so with 5 seconds between tries the twelfth
        // failure comes after about 55 seconds. The equality keeps the signal from repeating.
        if (failures == kInitializerPatience) {
            timer->setInterval(kInitializerLaterInterval);
            emit initializationFailure();
        }
        return;
    }
    emit daemonInitialized(listener);
    timer->stop();
}
