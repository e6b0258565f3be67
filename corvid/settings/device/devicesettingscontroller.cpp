#include "corvid/settings/device/devicesettingscontroller.h"

#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/general/generalsettingscontroller.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/logo/logocontroller.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/training/devicetrainingsettingscontroller.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/settings/watch/watchcontroller.h"
#include "corvid/settings/watch/watchdata.h"
#include "corvid/settings/watch/watchmodel.h"
#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/logo/logowidget.h"
#include "corvid/settings/watch/watchwidget.h"

#include <QMutexLocker>

DeviceSettingsController::DeviceSettingsController(QObject* parent) : Controller(parent) {
    m_generalModel = new GeneralSettingsModel(this);
    m_generalController = new GeneralSettingsController(m_generalModel, this);
    m_watchModel = new WatchModel(this);
    m_logoModel = new LogoModel(this);
    m_trainingModel = new DeviceTrainingSettingsModel(this);
    m_trainingController = new DeviceTrainingSettingsController(m_trainingModel, this);
    for (Model* model : pageModels())
        connect(model, &Model::dataChanged, this, &DeviceSettingsController::onModelDataChanged);
    m_watchController = new WatchController(m_watchModel, this);
    m_logoController = new LogoController(m_logoModel, this);
    updateDataFromModel(m_generalModel);
    updateDataFromModel(m_watchModel);
    updateDataFromModel(m_logoModel);
    retranslate();
}

DeviceSettingsController::~DeviceSettingsController() {
    // A commit still running would save into models deleted below.
    MonitorDataCommitThread* running = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        running = m_commitThread;
        m_commitThread = nullptr;
    }
    if (running) {
        running->safeQuit();
        delete running;
    }
    delete m_generalController;
    delete m_watchController;
    delete m_logoController;
    delete m_trainingController;
    delete m_generalModel;
    delete m_watchModel;
    delete m_logoModel;
    delete m_trainingModel;
}

QList<Model*> DeviceSettingsController::pageModels() const {
    // The order of binding, updating and reverting.
    return {m_generalModel, m_watchModel, m_logoModel, m_trainingModel};
}

bool DeviceSettingsController::isModified() const {
    for (Model* model : pageModels()) {
        if (model->isModified())
            return true;
    }
    return false;
}

bool DeviceSettingsController::isCommitting() const {
    QMutexLocker lock(&m_mutex);
    return m_commitThread != nullptr;
}

void DeviceSettingsController::monitor(Orvo::Monitor::Abstract* monitor) {
    if (monitor == m_monitor)
        return;
    if (m_monitor) {
        for (Model* model : pageModels())
            model->releaseMonitor(m_monitor);
    }
    m_monitor = monitor;
    if (m_monitor) {
        for (Model* model : pageModels())
            model->setMonitor(m_monitor);
    }
}

void DeviceSettingsController::view(DeviceSettingsWidget* view) {
    if (view == m_view)
        return;
    if (m_view) {
        m_generalController->view(static_cast<GeneralSettingsWidget*>(nullptr));
        m_watchController->view(static_cast<WatchWidget*>(nullptr));
        m_logoController->view(static_cast<LogoWidget*>(nullptr));
        m_trainingController->view(static_cast<TrainingSettingsWidget*>(nullptr));
    }
    m_view = view;
    if (m_view) {
        m_generalController->view(m_view->generalSettingsWidget());
        m_watchController->view(m_view->watchWidget());
        m_logoController->view(m_view->logoWidget());
        m_trainingController->view(m_view->trainingSettingsWidget());
    }
}

void DeviceSettingsController::onModelDataChanged(const Data* data, bool) {
    if (const auto* watch = qobject_cast<const WatchData*>(data))
        m_generalModel->useAPTimeFormat(watch->timeFormatIndex == 0);
    if (isModified())
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    else
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
}

void DeviceSettingsController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_generalModel);
    updateDataFromModel(m_watchModel);
    updateDataFromModel(m_logoModel);
    updateDataFromModel(m_trainingModel);
}

bool DeviceSettingsController::validate() {
    return m_trainingController->validate();
}

void DeviceSettingsController::buttonClickedSaveSlot() {
    // A second Save while the first commit runs would replace the stored
    // thread, and the first one's end would delete the one still running.
    if (isCommitting())
        return;
    if (validate())
        commitAsync();
}

void DeviceSettingsController::commitAsync() {
    const QList<Model*> models{m_generalModel, m_trainingModel, m_watchModel, m_logoModel};
    const QList<QString> descriptions{tr("Saving general settings..."), tr("Saving training settings..."),
                                      tr("Saving watch data..."), tr("Saving logo data...")};
    MonitorDataCommitThread* thread = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        if (m_commitThread)
            return;
        thread = new MonitorDataCommitThread(models, descriptions, this);
        m_commitThread = thread;
    }
    if (m_view)
        m_view->setEnabled(false);
    connect(thread->operation(), &AsyncOperation::progressChanged, this, &Controller::setupProgressValue);
    connect(thread->operation(), &AsyncOperation::descriptionChanged, this, &Controller::setupProgressMessage);
    connect(thread, &QThread::finished, this, &DeviceSettingsController::onCommitFinished);
    thread->start(QThread::InheritPriority);
}

void DeviceSettingsController::onCommitFinished() {
    MonitorDataCommitThread* thread = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        thread = m_commitThread;
    }
    if (!thread)
        return;
    const bool stopped = thread->operation()->state() == AsyncOperation::StopRequested;
    if (!stopped) {
        onCommitFinishedProgress();
        if (m_view)
            m_view->setEnabled(true);
    }
    {
        QMutexLocker lock(&m_mutex);
        m_commitThread = nullptr;
    }
    // finished() is emitted just before the thread ends.
    thread->wait();
    delete thread;
    if (stopped)
        emit readyForClosing();
}

void DeviceSettingsController::onCommitFinishedProgress() {
    MonitorDataCommitThread* thread = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        thread = m_commitThread;
    }
    if (!thread)
        return;
    if (thread->results().contains(true)) {
        emit setupProgressMessage(tr("Failed to save device settings"));
        emit setupProgressValue(-3.0);
    } else {
        emit setupProgressMessage(tr("Device settings saved"));
        emit setupProgressValue(-2.0);
    }
}

void DeviceSettingsController::retranslate() {
    setTitle(tr("Device Settings"));
    m_generalController->retranslate();
    m_watchController->retranslate();
    m_logoController->retranslate();
    updateDataFromModel(m_generalModel);
    updateDataFromModel(m_watchModel);
    updateDataFromModel(m_logoModel);
}

void DeviceSettingsController::buttonClickedCancelSlot() {
    for (Model* model : pageModels())
        model->revert();
}

bool DeviceSettingsController::closeApplication() {
    QMutexLocker lock(&m_mutex);
    if (!m_commitThread)
        return true;
    m_commitThread->operation()->state(AsyncOperation::StopRequested);
    return false;
}
