// The user page's test fixture: the binding, the fake unit's settings and
// the wait for a commit.
#include "corvid/settings/tests/userpage.h"

#include "liborvo/activity/level.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// The spies are members initialised before this body runs, and the button states are connected
// before view(), so whatever the controller sends while binding the widget is recorded too.
UserPage::UserPage() {
    QObject::connect(&controller, &Controller::setupButtonState, &controller,
                     [this](Controller::Buttons, Controller::Buttons on) { enabled << int(on); });
    controller.view(&widget);
}

QList<double> UserPage::commit() {
    // The spy keeps the values of earlier commits. Starting from this count keeps an old end value
    // from ending this wait.
    const int before = progress.count();
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot");
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // Events are handled in slices of at most 20 ms, so the deadline is checked regularly
        // while the commit thread works.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int i = before; i < progress.count(); ++i) {
            const double value = progress.at(i).at(0).toDouble();
            // Either value ends the wait: -2.0 after a save that succeeded, -3.0 after one that
            // failed.
            if (value == -2.0 || value == -3.0) {
                // The model's announcement of the save comes queued as well.
                QCoreApplication::processEvents();
                QList<double> values;
                for (int j = before; j < progress.count(); ++j)
                    values << progress.at(j).at(0).toDouble();
                return values;
            }
        }
    }
    // Reached after 60 seconds without an end value, even if other progress values came in.
    return {};
}

Orvo::User::Settings userPageSettings() {
    namespace O = Orvo;
    using O::Height::Imperial;
    using O::Height::Metric;
    // The weight is set in kilograms but its limits in pounds. The upper one, 439.1 lb, is about
    // 199.17 kg.
    O::Weight::Sample weight;
    weight.kilograms(70.4);
    const O::Weight::Sample lightest(44.0), heaviest(439.1);
    // The two forms are given separately: 180 cm would convert to 70.866 in, not 71.
    const O::Height::Sample height(Metric(180), Imperial(71));
    const O::Height::Sample shortest(Metric(90), Imperial(36)), tallest(Metric(212), Imperial(84));
    // The last argument, the identifier, has neither value nor limit, so the page finds it
    // unusable.
    return O::User::Settings(
        O::Limited<O::Date>(O::Date(1980, 5, 17), O::Limit<O::Date>(O::Date(1920, 1, 1), O::Date(2100, 1, 1))),
        O::Optional<O::Gender>(O::Female),
        O::Limited<O::Weight::Sample>(weight, O::Limit<O::Weight::Sample>(lightest, heaviest)),
        O::Limited<O::Height::Sample>(height, O::Limit<O::Height::Sample>(shortest, tallest)),
        O::Limited<unsigned char>(190, O::Limit<unsigned char>(100, 241)),
        O::Limited<unsigned char>(60, O::Limit<unsigned char>(15, 91)),
        O::Limited<unsigned char>(45, O::Limit<unsigned char>(10, 96)),
        O::Enum<O::Activity::Level>(O::Activity::Moderate, {O::Activity::Top, O::Activity::Low,
                                                            O::Activity::High, O::Activity::Moderate}),
        O::Limited<std::u16string>(u"ANNA", 1u, 10u, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ "),
        O::Limited<std::vector<unsigned char>>());
}
