/*
 * Fills the watch page, the logo page and a strip of small editors with fixed values and hands
 * each to `save`. For the two pages a plain data struct is filled first, then passed through its
 * model's retranslate, and then given to the widget, which is sized, shown and pictured. The
 * widgets live on the stack of their function, so each picture has to be taken before that
 * function returns. The three functions share no state and could run in any order.
 */
#include "tools/corvid-screens/watchlogopages.h"

#include "corvid/settings/editors/analogwatchwidget.h"
#include "corvid/settings/editors/datetimeedit.h"
#include "corvid/settings/editors/timespanedit.h"
#include "corvid/settings/logo/logodata.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/logo/logowidget.h"
#include "corvid/settings/watch/watchdata.h"
#include "corvid/settings/watch/watchmodel.h"
#include "corvid/settings/watch/watchwidget.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// What a Heron-like unit offers, read a moment ago.
WatchData screensWatchData() {
    // Each choice is a list of values with an index into it, so the two must be changed together:
    // time format index 1 in {12, 24} picks 24.
    WatchData data;
    data.alarmSupported = true;
    data.alarmOn = true;
    data.alarmTime = QTime(6, 45);
    data.alarmRepeatValues = {0, 1, 2};
    data.alarmRepeatIndex = 2;
    data.dateTimeSupported = true;
    data.deviceDateTime = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    // The one field taken from the real clock, so it differs from run to run while the unit's own
    // time stays fixed.
    data.readAt = QDateTime::currentDateTime();
    data.minimumDateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    data.maximumDateTime = QDateTime(QDate(2099, 1, 1), QTime(23, 59, 59));
    data.timeFormatSupported = true;
    data.timeFormatValues = {12, 24};
    data.timeFormatIndex = 1;
    data.time2Supported = true;
    // Half-hour steps in milliseconds from -24 hours to +23.5 hours, both ends included, which
    // makes 96 entries.
    for (qint64 offset = -86400000; offset <= 84600000; offset += 1800000)
        data.time2Values.append(offset);
    // Looked up by value, not counted: -5400000 is an hour and a half back and lies at index 45. A
    // value off the half-hour grid would give -1.
    data.time2Index = data.time2Values.indexOf(-5400000);
    data.useTime2 = false;
    data.dateFormatSupported = true;
    data.dateFormatValues = QStringList{"ddmmyy", "mmddyy", "yymmdd"};
    data.dateFormatIndices = {0, 1, 2};
    data.dateFormatIndex = 0;
    data.separatorSupported = true;
    data.separatorValues = QStringList{"-", ".", "/"};
    data.separatorIndices = {0, 1, 2};
    data.separatorIndex = 1;
    data.firstDaySupported = true;
    data.firstDayValues = {0, 5, 6};
    data.firstDayIndex = 0;
    // Has to come last, since it works on the values filled in above.
    WatchModel().retranslate(&data);
    return data;
}

// A made-up logo: a word in a box, one bit deep.
QImage screensLogoImage() {
    // Drawn in full colour and reduced to one bit at the end, so the text can be painted with
    // smooth edges first.
    QImage drawn(64, 30, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past the given width and height, so
    // 63 by 29 touches the last column and row of the 64 by 30 image.
    painter.drawRect(0, 0, 63, 29);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 64, 30), Qt::AlignCenter, QStringLiteral("ORVO"));
    painter.end();
    // The threshold turns each grey edge pixel plainly black or white; a diffusing dither would
    // scatter dots around the letters.
    return drawn.convertToFormat(QImage::Format_MonoLSB, Qt::MonoOnly | Qt::ThresholdDither);
}

void screensWatchPages(const std::function<void(QWidget*, const QString&)>& save) {
    WatchWidget full;
    full.setWindowTitle(QStringLiteral("Watch"));
    const WatchData data = screensWatchData();
    full.data(&data);
    // At least 460 wide, with the height left to the hint: a hint of 400 by 300 becomes 460 by
    // 300, one of 500 by 300 stays as it is.
    full.resize(full.sizeHint().expandedTo(QSize(460, 0)));
    full.show();
    save(&full, QStringLiteral("settings-watch"));

    // A unit with only its clock and 12/24-hour system, as the Finch.
    WatchWidget lacking;
    lacking.setWindowTitle(QStringLiteral("Watch"));
    // A copy with flags switched off. The lists behind those flags stay filled, so it is the flags
    // that tell the page what the unit lacks.
    WatchData few = data;
    few.alarmSupported = false;
    few.time2Supported = false;
    few.firstDaySupported = false;
    few.dateFormatSupported = false;
    few.separatorSupported = false;
    lacking.data(&few);
    lacking.resize(lacking.sizeHint().expandedTo(QSize(460, 0)));
    lacking.show();
    save(&lacking, QStringLiteral("settings-watch-few"));
}

void screensLogoPage(const std::function<void(QWidget*, const QString&)>& save) {
    LogoWidget page;
    page.setWindowTitle(QStringLiteral("Logo"));
    LogoData data;
    data.faceSupported = true;
    data.faceModes = {0, 3, 6};
    data.faceIndex = 1;
    data.logoPresent = true;
    // The picture comes from memory; the file name below is set as text and nothing is loaded from
    // it here.
    data.image = screensLogoImage();
    data.fileName = QStringLiteral("/home/rider/Pictures/orvo-logo.png");
    LogoModel().retranslate(&data);
    page.data(&data);
    page.resize(page.sizeHint().expandedTo(QSize(460, 0)));
    page.show();
    save(&page, QStringLiteral("settings-logo"));
}

// The editors and the dial are not connected to each other: 22:00 and 07:00 are set on both by
// hand, so a change to one has to be repeated on the other. The span crosses midnight and is nine
// hours long.
void screensEditors(const std::function<void(QWidget*, const QString&)>& save) {
    QWidget strip;
    strip.setWindowTitle(QStringLiteral("Editors"));
    auto* row = new QHBoxLayout(&strip);
    // Made without a parent; adding it to the row hands it over to the strip's layout.
    auto* form = new QFormLayout;
    auto* span = new TimeSpanEdit(&strip);
    span->timeSpan(TimeSpan(0, 0, 1, 30, 0, 0));
    form->addRow(QStringLiteral("Reminder"), span);
    auto* from = new DateTimeEdit(&strip, QStringLiteral("07:00"));
    from->setDisplayFormat(QStringLiteral("hh:mm"));
    from->setTime(QTime(22, 0));
    auto* to = new DateTimeEdit(&strip, QStringLiteral("22:00"));
    to->setDisplayFormat(QStringLiteral("hh:mm"));
    to->setTime(QTime(7, 0));
    form->addRow(QStringLiteral("From"), from);
    form->addRow(QStringLiteral("To"), to);
    row->addLayout(form);
    auto* dial = new AnalogWatchWidget(&strip);
    // The numbers stand in boxes of 10 pixels: the page gives the dial a
    // small font.
    QFont small = dial->font();
    small.setPixelSize(8);
    dial->setFont(small);
    dial->setMinimumSize(90, 90);
    dial->setFromTime(QTime(22, 0));
    dial->setToTime(QTime(7, 0));
    row->addWidget(dial);
    strip.show();
    save(&strip, QStringLiteral("settings-editors"));
}

} // namespace

void screensWatchAndLogoPages(const std::function<void(QWidget*, const QString&)>& save) {
    screensWatchPages(save);
    screensLogoPage(save);
    screensEditors(save);
}
