// SportZonesController: the sport-zone page's logic. It turns the model's
// stored lower limits into the view value (the unit of the current mode
// rules, the other follows by rounding, each upper limit one below the
// next higher zone), checks and repairs what the user typed, writes only
// the lower limits, the mode and the optimizer flag back, and saves the
// model in a commit thread.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"
#include "corvid/settings/sportzones/sportzoneswidget.h"

#include <QMutex>
#include <QPointer>

class MonitorDataCommitThread;
class SportZonesData;
class SportZonesModel;

class SportZonesController : public Controller {
    Q_OBJECT
public:
    // The model is not owned.
    explicit SportZonesController(SportZonesModel* model, QObject* parent = nullptr);
    ~SportZonesController() override;

    // The view is not owned; null only disconnects the old one.
    void setView(SportZonesWidget* view);
    bool isModified() const override;
    bool isCommitting() const override;

    // The view value of a stored value.
    static SportZonesWidgetData toWidgetData(const SportZonesData& stored);
    // Whether the two units agree (to the rounded percent) and the zones
    // fit under the cap without overlapping, in the unit of the mode. Any
    // value with the optimizer on is valid.
    static bool validateViewData(const SportZonesWidgetData& value);
    // Repairs the value in place, zone by zone from the top, pushing lower
    // zones down to make room; true when the result is valid.
    static bool tryToFixViewData(SportZonesWidgetData& value);

public slots:
    void viewActivated() override;
    void retranslate() override;
    bool closeApplication() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;

private slots:
    void onViewDataChanged(SportZonesWidgetData value);
    void commitAsync();
    void onCommitFinishedProgress();
    void onCommitFinished();

private:
    SportZonesModel* m_model;
    QPointer<SportZonesWidget> m_view;
    MonitorDataCommitThread* m_commitThread = nullptr;
    mutable QMutex m_mutex;
};
