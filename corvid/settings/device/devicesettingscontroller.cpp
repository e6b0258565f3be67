/*
 * Ties four settings pages (general, watch, logo and training) into one device page by owning a
 * model and a controller for each and passing monitor, view, save and cancel on to them. Edits
 * come back through dataChanged, which re-evaluates the Save and Cancel buttons over all models.
 * Saving validates first, then hands the models to a commit thread whose end reports the result
 * and enables the view again. The thread pointer is shared state, so the commit helpers are given
 * m_mutex along with it.
 */
#include "corvid/settings/device/devicesettingscontroller.h"

#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/general/generalsettingscontroller.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/logo/logocontroller.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/logo/logowidget.h"
#include "corvid/settings/training/devicetrainingsettingscontroller.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/settings/watch/watchcontroller.h"
#include "corvid/settings/watch/watchdata.h"
#include "corvid/settings/watch/watchmodel.h"
#include "corvid/settings/watch/watchwidget.h"

DeviceSettingsController::DeviceSettingsController(QObject* parent) : Controller(parent) {
    m_generalModel = new GeneralSettingsModel(this);
    m_generalController = new GeneralSettingsController(m_generalModel, this);
    m_watchModel = new WatchModel(this);
    m_logoModel = new LogoModel(this);
    m_trainingModel = new DeviceTrainingSettingsModel(this);
    m_trainingController = new DeviceTrainingSettingsController(m_trainingModel, this);
    // Connected before the watch and logo controllers are built and before the first updates, so a
    // dataChanged emitted during those steps already reaches onModelDataChanged.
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
    abandonCommit(m_mutex, m_commitThread);
    // Controllers go before the models they were constructed with, so none is left holding a
    // pointer to a deleted model.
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
    return isCommitRunning(m_mutex, m_commitThread);
}

void DeviceSettingsController::monitor(Orvo::Monitor::Abstract* monitor) {
    if (monitor == m_monitor)
        return;
    // The old monitor is released from every model before the new one is stored. Passing null
    // therefore just detaches, and passing the current monitor changes nothing.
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
        // A bare nullptr has no widget type; the cast selects the view overload that takes this
        // page's widget.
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
    // The cast gives null for data of other pages, so only a watch change touches the general
    // model. Index 0 passes true for the AP format, index 1 passes false.
    if (const auto* watch = qobject_cast<const WatchData*>(data))
        m_generalModel->useAPTimeFormat(watch->timeFormatIndex == 0);
    // Asks all models, not just the sender: if the watch page returns to its stored state while
    // the logo page is still modified, both buttons stay set.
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

// Only the training page can block a save; the other pages have no check here.
bool DeviceSettingsController::validate() {
    return m_trainingController->validate();
}

void DeviceSettingsController::buttonClickedSaveSlot() {
    // A second Save while the first commit runs would replace the stored
    // thread, and the first one's end would delete the one still running.
    if (isCommitting())
        return;
    // When validation fails no thread is started, so the end of the save is signalled here at
    // once.
    if (validate())
        commitAsync();
    else
        emit saveEnded(false);
}

void DeviceSettingsController::commitAsync() {
    const QList<Model*> models{m_generalModel, m_trainingModel, m_watchModel, m_logoModel};
    // Matched to models by position, so both lists must be reordered together: index 1 is training
    // in both, unlike in pageModels, where it is watch.
    const QList<QString> descriptions{tr("Saving general settings..."), tr("Saving training settings..."),
                                      tr("Saving watch data..."), tr("Saving logo data...")};
    startCommit(m_mutex, m_commitThread, models, descriptions, m_view,
                [this] { onCommitFinished(); });
}

void DeviceSettingsController::onCommitFinished() {
    // The results are read through m_commitThread, so reporting has to happen inside this
    // callback, while the thread is still stored.
    finishCommit(m_mutex, m_commitThread, [this](MonitorDataCommitThread*) {
        onCommitFinishedProgress();
        // The view may have been detached with view(nullptr) while the commit was running.
        if (m_view)
            m_view->setEnabled(true);
    });
}

void DeviceSettingsController::onCommitFinishedProgress() {
    const std::optional<QList<bool>> results = commitResults(m_mutex, m_commitThread);
    // Without results there is nothing to report, so no message is shown.
    if (!results)
        return;
    showCommitResult(results->contains(true), tr("Failed to save device settings"),
                     tr("Device settings saved"));
}

// Also called at the end of the constructor, so the controllers and models used here must exist by
// then.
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
    // If general and logo are both modified, a dataChanged from reverting general still finds
    // isModified true; the buttons can clear only once the last modified model is reverted.
    for (Model* model : pageModels())
        model->revert();
}

bool DeviceSettingsController::closeApplication() {
    return requestCommitStop(m_mutex, m_commitThread);
}
