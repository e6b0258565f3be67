// LogoController: the logo page's controller: the standard page controller
// plus taking a picture file as the new logo, after asking the user when
// the picture must be converted or scaled first.
#pragma once

#include "corvid/settings/framework/controller.h"

class LogoModel;
class LogoWidget;

class LogoController : public PageController {
    Q_OBJECT
public:
    explicit LogoController(LogoModel* model, QObject* parent = nullptr);

public slots:
    void view(LogoWidget* view);

protected:
    QString pageTitle() const override;
    void refreshModelTexts() override;

private slots:
    void onLogoSelected(QString path);
    // 1 when the user lets the picture be adjusted, else 0.
    int changeImageRequest();

private:
    LogoModel* m_logoModel;
};
