/*
 * Pictures the page for adding a sport, first as it opens and then filled in, and after that the
 * icon chooser. The add page works on a new sport that the list model makes from three sample
 * sports, with a controller joining both models to the page. The chooser needs no model, only the
 * images from the icon table.
 */
#include "tools/corvid-screens/sportaddpages.h"

#include "corvid/settings/sport/selectsporticonwidget.h"
#include "corvid/settings/sport/sportaddcontroller.h"
#include "corvid/settings/sport/sportaddwidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"

#include <QImage>

#include <memory>

namespace {

// A list of three sports and the add page on its new sport; with `chosen`
// a cycling sport with a name and its icon.
void screensSportAdd(const std::function<void(QWidget*, const QString&)>& save, bool chosen) {
    SportListData data;
    for (const char* name : {"Running", "Cycling", "Swimming"}) {
        SportData sport;
        sport.name = QString::fromLatin1(name);
        sport.nameMinLength = 1;
        sport.nameMaxLength = 10;
        data.profiles << sport;
    }
    data.presetCount = 3;
    // Three of eight places are taken, which leaves room for the new sport.
    data.maxCount = 8;
    SportListModel list;
    list.setData(&data);
    SportModel model;
    // The caller owns the sport that newSport() returns; the smart pointer frees it at the end of
    // the function.
    std::unique_ptr<SportData> fresh(list.newSport());
    model.setSport(*fresh);
    SportAddController controller(&model, &list);
    SportAddWidget page;
    controller.setView(&page);
    if (chosen) {
        SportData road(*fresh);
        // The presets go first, so the name and icon set below are not overwritten by them.
        SportAddController::applyTypePresets(road, 2);
        road.name = QStringLiteral("Road bike");
        // The index and the image must name the same table row, and the table needs at least 25
        // rows for this one.
        road.iconIndex = 24;
        road.icon = QImage(QString::fromLatin1(SportData::iconTable().at(24).resource));
        model.setData(&road);
    }
    page.resize(560, 420);
    page.show();
    save(&page, chosen ? QStringLiteral("sport-add-chosen") : QStringLiteral("sport-add"));
}

void screensSportIconChooser(const std::function<void(QWidget*, const QString&)>& save) {
    QList<QImage> icons;
    // Keeps the table's order, so an image's position in the list equals its icon index.
    for (const SportIconRow& row : SportData::iconTable())
        icons.append(QImage(QString::fromLatin1(row.resource)));
    SelectSportIconWidget chooser(icons, nullptr, 1);
    chooser.show();
    save(&chooser, QStringLiteral("sport-icon-chooser"));
}

} // namespace

void screensSportAddPages(const std::function<void(QWidget*, const QString&)>& save) {
    screensSportAdd(save, false);
    screensSportAdd(save, true);
    screensSportIconChooser(save);
}
