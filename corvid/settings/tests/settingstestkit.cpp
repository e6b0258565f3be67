/*
 * Pumps the GUI thread's events until a condition holds, records what a controller signals,
 * answers message dialogs in the user's place, mounts simulated units and compares icons. Answers
 * and WindowLog both hand out lambdas that hold their own address: Answers takes its handler back
 * in its destructor, while a WindowLog has to stay alive until its controller's last signal. Tests
 * that start work on another thread need settle before they look at the outcome, as results queued
 * for the GUI thread arrive only while it runs events.
 */
#include "corvid/settings/tests/settingstestkit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/tools.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "liborvo/logo/monochrome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace SettingsTestKit {

bool settle(const std::function<bool()>& done, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The deadline is looked at only after `done` and between event passes, so a condition
        // that already holds succeeds without running any events.
        if (clock.elapsed() > deadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

Answers::Answers(int answer) {
    CorvidAdoptedDialog::setAnswer([this, answer](const CorvidAdoptedDialog& question) {
        titles.append(question.title());
        texts.append(question.text());
        // A message without a dialog leaves buttonCount as it was.
        if (question.dialog())
            buttonCount = question.dialog()->findChildren<QPushButton*>().size();
        return answer;
    });
}

Answers::~Answers() { CorvidAdoptedDialog::setAnswer(nullptr); }

WindowLog::WindowLog(Controller* controller) {
    QObject::connect(controller, &Controller::setupProgressMessage,
                     [this](const QString& m) { messages << m; });
    QObject::connect(controller, &Controller::setupProgressValue,
                     [this](double v) { values << v; });
    QObject::connect(
        controller, &Controller::setupButtonState,
        [this](Controller::Buttons, Controller::Buttons enabled) { lastEnabled = int(enabled); });
}

HRMLocal* mountHeron(SyncKit::Service& service,
                     const std::shared_ptr<orvodsim::HeronDevice>& heron) {
    constexpr std::uint8_t release[4] = {0x05, 0x04, 0x03, 0x02};
    return service.mountShared(heron, 1, 7, 2, {0x0e, 0x02}, heron->attachment(release));
}

HRMLocal* mountEgret(SyncKit::Service& service,
                     const std::shared_ptr<orvodsim::EgretDevice>& egret) {
    return service.mountShared(egret, 1, 9, 1, {0x0e, 0x09},
                               orvodsim::FinchDevice::identification({0x04, 0x12, 0x07, 0x00}, 0));
}

int iconDifference(const QImage& shown, const QString& resource) {
    const QImage expected = Tools::toQImage(Tools::toMonochrome(QImage(resource), QSize(61, 43)));
    if (expected.size() != shown.size())
        return -1;
    // Only alpha above 0 counts, as on or off: pixels that differ in colour alone are equal here.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += (qAlpha(shown.pixel(x, y)) > 0) != (qAlpha(expected.pixel(x, y)) > 0) ? 1 : 0;
    return differing;
}

} // namespace SettingsTestKit
