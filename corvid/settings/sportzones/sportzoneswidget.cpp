/*
 * Counts the zones a view value can fully describe, registers that value for queued signals and
 * turns a language change into a retranslate() call of the concrete page.
 */
#include "corvid/settings/sportzones/sportzoneswidget.h"

#include <QEvent>

#include <algorithm>

int SportZonesWidgetData::zoneCount() const {
    return std::min({colors.size(), names.size(), hrLow.size(), hrHigh.size(), hrpLow.size(),
                     hrpHigh.size()});
}

SportZonesWidget::SportZonesWidget(QWidget* parent) : QWidget(parent) {
    qRegisterMetaType<SportZonesWidgetData>("SportZonesWidgetData");
}

void SportZonesWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
