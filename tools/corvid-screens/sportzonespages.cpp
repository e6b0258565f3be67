/*
 * Pictures the sport-zone page in four states and then the confirmation dialog. Each state starts
 * from the built-in zones, which a callback may alter before they go into the model behind the
 * page. Model, controller and page are built anew for each state, so nothing carries over from one
 * picture to the next.
 */
#include "tools/corvid-screens/sportzonespages.h"

#include "corvid/settings/sportzones/sportzonescontroller.h"
#include "corvid/settings/sportzones/sportzonesmodel.h"
#include "corvid/settings/sportzones/sportzoneswidgettable.h"
#include "corvid/settings/sportzones/usemeridaneconfirmdialog.h"
#include "corvid/ui/clickablelabel.h"
#include "corvid/ui/tools.h"

#include <QPushButton>

namespace {

void screensSportZonesState(const std::function<void(QWidget*, const QString&)>& save, const QString& name,
                            const std::function<void(SportZonesData&)>& change, bool expanded) {
    SportZonesModel model;
    SportZonesController controller(&model);
    SportZonesWidgetTable page;
    // The settings window's sheet carries the page's rules.
    page.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
    controller.setView(&page);
    SportZonesData value = SportZonesModel::defaults();
    change(value);
    model.setData(&value);
    page.setWindowTitle(QStringLiteral("Sport Zones"));
    page.resize(489, 549);
    page.show();
    // Unfolds the description by sending the signal a click on the label's link would send.
    if (expanded)
        emit page.useMeridaneLabel()->linkActivated(QStringLiteral("DESCRIPTION"));
    save(&page, name);
}

} // namespace

void screensSportZonesPages(const std::function<void(QWidget*, const QString&)>& save) {
    screensSportZonesState(save, QStringLiteral("sport-zones-percent"), [](SportZonesData&) {}, false);
    screensSportZonesState(save, QStringLiteral("sport-zones-bpm"),
                           [](SportZonesData& v) { v.percentMode = 0; }, false);
    screensSportZonesState(save, QStringLiteral("sport-zones-optimizer"),
                           [](SportZonesData& v) { v.useMeridane = true; }, false);
    screensSportZonesState(save, QStringLiteral("sport-zones-description"), [](SportZonesData&) {}, true);

    UseMeridaneConfirmDialog question;
    // show() returns at once, where exec() would block here until the question was answered and
    // leave no chance to picture it.
    question.show();
    save(&question, QStringLiteral("sport-zones-question"));
    // Answers No through the dialog's own button once the picture is taken.
    question.noButton()->click();
}
