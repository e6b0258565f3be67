// What the wizard tests share: a plain QWizard that records what the pages
// ask of it, the wizard's size below the program's header, a guard for the
// service mode, and training computer handles over monitors that talk to
// nobody.
#pragma once

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ui/wizard/wizardtypes.h"
#include "corvid/ground/states.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWizard>

#include <memory>
#include <vector>

namespace WizardKit {

// The area below the 50-pixel header of the 600 x 440 main window.
constexpr int kWizardWidth = 598;
constexpr int kWizardHeight = 387;
constexpr int kWizardTop = 51;

// Records every request in the order it came, as text.
class RecordingWizard : public QWizard {
    Q_OBJECT
public:
    RecordingWizard() { resize(kWizardWidth, kWizardHeight); }
    QStringList calls;

public slots:
    void SLOT_wizCommand(Corvid::CVCommand command) { calls << QStringLiteral("command %0").arg(command); }
    void SLOT_enableButton(QWizard::WizardButton button, bool enable) {
        calls << QStringLiteral("enable %0 %1").arg(button).arg(enable);
    }
    void SLOT_showButton(QWizard::WizardButton button, bool show) {
        calls << QStringLiteral("show %0 %1").arg(button).arg(show);
    }
    void SLOT_focusButton(QWizard::WizardButton button) { calls << QStringLiteral("focus %0").arg(button); }
    void stopAndRemoveSyncProcess(QString identifier) { calls << QStringLiteral("stop ") + identifier; }
};

// Catches what would go to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Sets the service mode for a test and puts the training service back.
class ServiceMode {
public:
    explicit ServiceMode(int mode) { AppSettings::setServiceMode(mode); }
    ~ServiceMode() { AppSettings::setServiceMode(0); }
    ServiceMode(const ServiceMode&) = delete;
    ServiceMode& operator=(const ServiceMode&) = delete;
};

// A handle with its monitor; the handle goes before the monitor.
struct Unit {
    std::unique_ptr<std::vector<unsigned char>> address;
    std::unique_ptr<CorvidTest::FakeMonitor> monitor;
    QSharedPointer<HRMLocal> hrm;
};

// A Grommet unit when an address is given, else a Tethra unit for the
// model "Plover" and a Ferrule unit for any other.
inline std::unique_ptr<Unit> makeUnit(const std::u16string& identifier, const std::u16string& model = u"Heron",
                                      std::vector<unsigned char> address = {}) {
    auto unit = std::make_unique<Unit>();
    if (!address.empty())
        unit->address = std::make_unique<std::vector<unsigned char>>(std::move(address));
    unit->monitor = std::make_unique<CorvidTest::FakeMonitor>(model, identifier, unit->address.get());
    unit->hrm = HRMLocal::create(unit->monitor.get());
    return unit;
}

} // namespace WizardKit
