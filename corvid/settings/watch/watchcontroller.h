// WatchController: the watch page's controller: the standard page
// controller plus the page's use-computer-time actions.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

class WatchModel;
class WatchWidget;

class WatchController : public PageController {
    Q_OBJECT
public:
    // The actions the page's view sends.
    enum WatchAction { TakeComputerTimeNow = 0, UseComputerTime = 1, KeepDeviceTime = 2 };

    explicit WatchController(WatchModel* model, QObject* parent = nullptr);

public slots:
    void view(WatchWidget* view);

protected:
    QString pageTitle() const override;
    void refreshModelTexts() override;

private slots:
    void onViewAction(View::Action action);

private:
    WatchModel* m_watchModel;
};
