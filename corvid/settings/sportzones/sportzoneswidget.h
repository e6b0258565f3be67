// The sport-zone page's view value and its abstract view. The value holds
// each zone as the page shows it (index 0 the highest zone): a lower and
// an upper limit in bpm and in percent of HR max and a colour; the
// controller derives it from the model's stored lower limits.
#pragma once

#include "corvid/settings/framework/tools.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

struct SportZonesWidgetData {
    bool useMeridane = false;
    bool percentMode = true;
    double hrMax = 200.0;
    QList<QColor> colors;
    QList<QString> names;
    QList<double> hrLow;
    QList<double> hrHigh;
    QList<double> hrpLow;
    QList<double> hrpHigh;

    // The number of zones: the shortest of the six lists.
    int zoneCount() const;
};

Q_DECLARE_METATYPE(SportZonesWidgetData)

class SportZonesWidget : public QWidget, public Tools::View, public Tools::Translated {
    Q_OBJECT
public:
    explicit SportZonesWidget(QWidget* parent = nullptr);
    using QWidget::update;

signals:
    // The whole value as the page now shows it, after a user's edit.
    void dataChanged(SportZonesWidgetData data);

public slots:
    virtual void data(SportZonesWidgetData data) = 0;

protected:
    void changeEvent(QEvent* event) override;
};
