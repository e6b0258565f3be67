// SportListController: feeds the sport list page from the sport list model
// and passes the user's choices on; the page has no Save or Cancel.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QPointer>

class QKeyEvent;
class SportListModel;
class SportListWidget;

class SportListController : public Controller {
    Q_OBJECT
public:
    explicit SportListController(SportListModel* model, QObject* parent = nullptr);

    void setView(SportListWidget* view);
    bool isModified() const override;
    bool validate() override { return true; }
    bool closeApplication() override { return true; }

signals:
    void addSportClicked();
    void deleteSport(int index);
    void sportClicked(int index);

public slots:
    void retranslate() override;
    void viewActivated() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;

private slots:
    void buttonPressed(QKeyEvent* event);

private:
    SportListModel* m_model;
    QPointer<SportListWidget> m_view;
};
