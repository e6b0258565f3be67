// DeviceSettingsController: the controller of the "Device Settings" tabs:
// owns the general, training, watch and logo models and their page
// controllers, shows one Save and Cancel state for the four, and saves
// them one after another in a commit thread with a progress text each.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QMutex>
#include <QPointer>

// Only pointers to these types are used here, so forward declarations are enough; code that calls
// through a returned pointer needs the full header of that type.
class Data;
class DeviceSettingsWidget;
class DeviceTrainingSettingsController;
class DeviceTrainingSettingsModel;
class GeneralSettingsController;
class GeneralSettingsModel;
class LogoController;
class LogoModel;
class Model;
class MonitorDataCommitThread;
class WatchController;
class WatchModel;

namespace Orvo {
namespace Monitor {
// A type in a namespace has to be forward declared inside that namespace, hence the nested blocks.
class Abstract;
}
} // namespace Orvo

class DeviceSettingsController : public Controller {
    Q_OBJECT
public:
    explicit DeviceSettingsController(QObject* parent = nullptr);
    ~DeviceSettingsController() override;

    bool isModified() const override;
    // Whether a commit runs.
    bool isCommitting() const override;

    // The getters hand out the stored pointers without passing ownership, and give null as long as
    // the member is null; callers must not delete what they get.
    GeneralSettingsModel* generalModel() const { return m_generalModel; }
    GeneralSettingsController* generalController() const { return m_generalController; }
    WatchModel* watchModel() const { return m_watchModel; }
    WatchController* watchController() const { return m_watchController; }
    LogoModel* logoModel() const { return m_logoModel; }
    LogoController* logoController() const { return m_logoController; }
    DeviceTrainingSettingsModel* trainingModel() const { return m_trainingModel; }
    DeviceTrainingSettingsController* trainingController() const { return m_trainingController; }

    void view(DeviceSettingsWidget* view);

public slots:
    void monitor(Orvo::Monitor::Abstract* monitor);
    void viewActivated() override;
    void retranslate() override;
    bool closeApplication() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;
    bool validate() override;

private slots:
    void commitAsync();
    void onCommitFinishedProgress();
    void onCommitFinished();

private:
    // The list is a temporary of plain pointers to the common base: a loop can treat the models
    // alike, and dropping the list leaves them alive.
    QList<Model*> pageModels() const;

    // Null until a monitor is set, so code that uses it has to allow for having no unit.
    Orvo::Monitor::Abstract* m_monitor = nullptr;
    GeneralSettingsModel* m_generalModel = nullptr;
    GeneralSettingsController* m_generalController = nullptr;
    WatchModel* m_watchModel = nullptr;
    WatchController* m_watchController = nullptr;
    LogoModel* m_logoModel = nullptr;
    LogoController* m_logoController = nullptr;
    DeviceTrainingSettingsModel* m_trainingModel = nullptr;
    DeviceTrainingSettingsController* m_trainingController = nullptr;
    // QPointer turns null by itself when the widget is destroyed, so it has to be tested before
    // use.
    QPointer<DeviceSettingsWidget> m_view;
    MonitorDataCommitThread* m_commitThread = nullptr;
    // Mutable so that const methods can lock it too.
    mutable QMutex m_mutex;
};
