// DisplayController: the bike display page's controller: the standard page
// controller whose view also asks the model to add and remove views.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

class DisplayModel;
class DisplayWidget;

class DisplayController : public PageController {
    Q_OBJECT
public:
    explicit DisplayController(DisplayModel* model, QObject* parent = nullptr);

public slots:
    void view(DisplayWidget* view);

protected:
    QString pageTitle() const override;
    void refreshModelTexts() override;

private:
    DisplayModel* m_displayModel;
};
