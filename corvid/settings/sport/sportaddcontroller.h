// SportAddController: the add sub-page of the sports page. It keeps the new
// sport profile in a one-profile model, applies the chosen type's sensor
// and unit presets, lets the user pick an icon, checks the profile (one
// message per failed rule, the first failure wins) and writes it to the
// unit in a commit thread.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QMutex>
#include <QPointer>
#include <QString>

class MonitorDataCommitThread;
class SportAddWidget;
class SportData;
class SportListModel;
class SportModel;

class SportAddController : public Controller {
    Q_OBJECT
public:
    SportAddController(SportModel* model, SportListModel* sportListModel, QObject* parent = nullptr);
    ~SportAddController() override;

    void setView(SportAddWidget* view);
    SportAddWidget* view() const { return m_view; }
    bool isModified() const override;
    // A commit thread is running.
    bool isCommitting() const override;

    // Applies the presets of a sport type to a profile; other type values
    // only store the type.
    static void applyTypePresets(SportData& sport, int type);

signals:
    // True once the new profile is on the unit, false after Cancel.
    void changed(bool saved);

public slots:
    void viewActivated() override;
    void retranslate() override {}
    bool closeApplication() override;
    bool validate() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;

private slots:
    void sportNameChanged(QString name);
    void sportTypeChanged(int type);
    void onSportIconClicked();
    void buttonClickedSave();
    void buttonClickedCancel();
    void setupProgressValueCommitFinished();
    void onCommitFinished();

private:
    void showMessage(const QString& title, const QString& text);

    QPointer<SportAddWidget> m_view;
    SportModel* m_model;
    SportListModel* m_sportListModel;
    MonitorDataCommitThread* m_commitThread = nullptr;
    mutable QMutex m_commitLock;
};
