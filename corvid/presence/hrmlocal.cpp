/*
 * Wraps one library monitor in a shared handle and copies its identity out once, so later readers
 * need not ask the device again. Handles come from create(), which attaches a disposer that brings
 * the deletion back to the handle's own thread. Reserving, releasing and the state calls log
 * themselves and pass straight on to Connection. The sync marks live beside the copied data and
 * are reset apart from it.
 */
#include "corvid/presence/hrmlocal.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"

#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/description.h"
#include "liborvo/product/monitor.h"

#include <QDebug>
#include <QThread>

namespace {

QString hrmLocalText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// A sync run may hold the last share of a handle that lives in the GUI
// thread; a QObject is deleted in its own thread.
void hrmLocalDispose(HRMLocal* handle) {
    // The thread compared is the one the handle was last moved to; from any other, deleteLater()
    // leaves the deletion to that thread's event loop.
    if (handle->thread() == QThread::currentThread())
        delete handle;
    else
        handle->deleteLater();
}

} // namespace

HRMLocal::HRMLocal(Orvo::Monitor::Abstract* monitor) : QObject(nullptr), Connection(monitor) {
    const auto& identifier = monitor->identifier();
    _identifier = identifier.valid() ? hrmLocalText(*identifier) : QString();
    const Orvo::Monitor::Info& info = monitor->info();
    _name = hrmLocalText(info.name());
    _model = hrmLocalText(info.model());
    qDebug() << " HRMLocal constructor";
    const auto& address = monitor->address();
    if (address.valid())
        _address = Common::addressText(*address);
    // Needs _model, filled above. A missing address counts in the choice too and leaves _address
    // empty.
    _linkType = CorvidGlobals::LinkType::of(address.valid(), _model);
    if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(monitor))
        _label = hrmLocalText(product->settings().label().value().value());
    AppLog::write(0, QStringLiteral("HRMLocal::HRMLocal, _identifier = %0, _address = %1, "
                                    "_linkType = %2")
                         .arg(_identifier, _address, QString::number(_linkType)));
}

QSharedPointer<HRMLocal> HRMLocal::create(Orvo::Monitor::Abstract* monitor) {
    // The disposer stays with the shared ownership, so it also applies when the last share came
    // from sharedFromThis(). If the constructor throws, no share exists.
    return QSharedPointer<HRMLocal>(new HRMLocal(monitor), &hrmLocalDispose);
}

HRMLocal::~HRMLocal() {
    AppLog::write(0, QStringLiteral("HRMLocal::~HRMLocal()"));
}

Orvo::Monitor::Abstract* HRMLocal::reserve() {
    AppLog::write(0, QStringLiteral("  {  HRMLocal::reserve  }"));
    return Connection::reserve();
}

void HRMLocal::release() {
    AppLog::write(0, QStringLiteral("  {  HRMLocal::release  }"));
    Connection::release();
}

bool HRMLocal::connected() {
    AppLog::write(0, QStringLiteral("  {  HRMLocal::connected  }"));
    return Connection::connected();
}

void HRMLocal::invalidate() {
    AppLog::write(0, QStringLiteral("  {  HRMLocal::invalidate  }"));
    Connection::invalidate();
}

void HRMLocal::clearSyncFlags() {
    _teachingDone = false;
    _defaultsWritten = false;
    _historyHandled = false;
}
