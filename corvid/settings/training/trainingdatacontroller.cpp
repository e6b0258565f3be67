/*
 * Pages and two models are tied together here, and an export runs in a thread of its own. What a
 * page reports goes into a model, and what a model holds goes out again as a signal to every
 * registered page. An export passes from the folder dialog to a started thread, then to
 * onExportFinished(), which reports the outcome, deletes the thread and may let the window close.
 * The pointer to that thread is the shared state: it is read and changed under a mutex that one
 * thread cannot lock twice, so the lock is dropped before the dialog opens or a signal goes out.
 */
#include "corvid/settings/training/trainingdatacontroller.h"

#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/training/trainingdataexportthread.h"
#include "corvid/settings/training/trainingdatasettingsmodel.h"
#include "corvid/settings/training/trainingexercisesmodel.h"

#include <QDir>
#include <QFileDialog>
#include <QMetaType>
#include <QMutexLocker>

namespace {

QString trainingDataChooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks |
                                                 QFileDialog::DontUseNativeDialog);
}

} // namespace

TrainingDataController::TrainingDataController(TrainingExercisesModel* exercises,
                                               TrainingDataSettingsModel* settings, QObject* parent)
    : Controller(parent), m_exercises(exercises), m_settings(settings),
      m_folderChooser(&trainingDataChooseFolder) {
    // A queued signal can carry these types by value only once they are registered under their
    // names.
    qRegisterMetaType<TrainingExercisesData>("TrainingExercisesData");
    qRegisterMetaType<TrainingSettingsData>("TrainingSettingsData");
    qRegisterMetaType<TrainingDataValidationError>("TrainingDataValidationError");
    setTitle(tr("Trainings"));
    // The list model loads in the loader thread: its signal arrives queued.
    connect(m_exercises, &Model::dataChanged, this, &TrainingDataController::onModelDataChanged);
    connect(m_settings, &Model::dataChanged, this, &TrainingDataController::onModelDataChanged);
}

TrainingDataController::~TrainingDataController() {
    // A running export is a child: its destructor stops it and waits, before
    // the models it reads may go.
    QMutexLocker lock(&m_exportMutex);
    delete m_export;
    m_export = nullptr;
}

// The connections come before the two updates at the end, so that whatever those emit reaches the
// new page too. Each page should be passed once, as a second call would double its connections.
void TrainingDataController::setView(TrainingDataWidget* view) {
    if (!view)
        return;
    m_views.append(view);
    connect(view, &TrainingDataWidget::trainingExercisesSelectionChanged, this,
            &TrainingDataController::onTrainingExercisesSelectionChanged);
    connect(view, &TrainingDataWidget::deleteTrainingExercises, this,
            &TrainingDataController::onDeleteTrainingExercises);
    connect(view, &TrainingDataWidget::exportTrainingExercises, this,
            &TrainingDataController::onExportTrainingExercises);
    connect(view, &TrainingDataWidget::trainingSettingsChanged, this,
            &TrainingDataController::onTrainingSettingsChanged);
    connect(this, &TrainingDataController::trainingExercisesSourceUpdated, view,
            &TrainingDataWidget::onTrainingExercisesSourceUpdated);
    connect(this, &TrainingDataController::trainingSettingsSourceUpdated, view,
            &TrainingDataWidget::onTrainingSettingsSourceUpdated);
    connect(this, &TrainingDataController::validationError, view, &TrainingDataWidget::onValidationError);
    updateDataFromModel(m_exercises);
    updateDataFromModel(m_settings);
}

bool TrainingDataController::isModified() const {
    return m_exercises->isModified() || m_settings->isModified();
}

// The lock covers only the reading of the pointer. onExportFinished() deletes the thread later, so
// a caller should not keep the result across a return to the event loop.
TrainingDataExportThread* TrainingDataController::runningExport() {
    QMutexLocker lock(&m_exportMutex);
    return m_export;
}

void TrainingDataController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_exercises);
    updateDataFromModel(m_settings);
}

void TrainingDataController::retranslate() {
    setTitle(tr("Trainings"));
    updateDataFromModel(m_exercises);
    updateDataFromModel(m_settings);
}

void TrainingDataController::onModelDataChanged(const Data* data, bool) {
    if (const auto* exercises = qobject_cast<const TrainingExercisesData*>(data))
        emit trainingExercisesSourceUpdated(*exercises);
    else if (const auto* settings = qobject_cast<const TrainingSettingsData*>(data))
        emit trainingSettingsSourceUpdated(*settings);
    // Both models are asked, not the flag passed in: an unchanged exercise list must not turn the
    // buttons off while the settings still hold a change.
    if (isModified()) {
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
    }
}

void TrainingDataController::buttonClickedSaveSlot() {
    m_exercises->save();
    // The erase-old option is written at once: the save has ended here.
    emit saveEnded(m_settings->save() == 0);
}

void TrainingDataController::buttonClickedCancelSlot() {
    m_exercises->revert();
    m_settings->revert();
}

void TrainingDataController::onTrainingSettingsChanged(TrainingSettingsData data) {
    m_settings->setData(&data);
}

void TrainingDataController::onTrainingExercisesSelectionChanged(QList<bool> selection) {
    // The marks choose the next export, they are no setting: they light
    // neither Save nor Cancel and leave nothing to ask about on leaving.
    m_exercises->setSelection(selection);
    const auto* marked = qobject_cast<const TrainingExercisesData*>(m_exercises->data());
    if (!marked)
        return;
    // Sent directly and not through onModelDataChanged(), which would also set the buttons. Every
    // page then shows the same marks.
    emit trainingExercisesSourceUpdated(*marked);
    emit setupProgressMessage(QString());
    emit setupProgressValue(-1.0);
}

void TrainingDataController::onDeleteTrainingExercises(QList<bool>) {}

void TrainingDataController::onExportTrainingExercises(QList<bool> selection) {
    {
        // One export at a time: a second would take the place of the first,
        // whose end would then delete the one still running.
        QMutexLocker lock(&m_exportMutex);
        if (m_export)
            return;
    }
    // The dialog's parent is the first page still alive; a destroyed one reads as null here. With
    // none left the dialog has no parent.
    QWidget* parent = nullptr;
    for (const QPointer<TrainingDataWidget>& view : m_views) {
        if (view) {
            parent = view;
            break;
        }
    }
    // No lock is held here: slots run by the dialog's event loop, such as closeApplication(), take
    // the same mutex and would block forever.
    const QString path = m_folderChooser(parent, tr("Select directory to export"), QDir::homePath());
    // A cancelled dialog gives an empty path. It needs its own test, because QDir takes an empty
    // path as the current directory, which exists.
    if (path.isEmpty() || !QDir(path).exists())
        return;

    QMutexLocker lock(&m_exportMutex);
    // The dialog runs its own event loop: an export may have begun meanwhile.
    if (m_export)
        return;
    m_export = new TrainingDataExportThread(m_exercises, selection, QDir(path), this);
    AsyncOperation* operation = m_export->operation();
    connect(operation, &AsyncOperation::progressChanged, this, &Controller::setupProgressValue);
    connect(operation, &AsyncOperation::descriptionChanged, this, &Controller::setupProgressMessage);
    // Connected before start(), so that even a very short export cannot end unnoticed. The signal
    // comes from the worker thread and is therefore queued, and the slot runs after the lock held
    // here is released.
    connect(m_export, &QThread::finished, this, &TrainingDataController::onExportFinished);
    m_export->start(QThread::InheritPriority);
}

void TrainingDataController::setupProgressValueExportFinished() {
    bool failed = false;
    {
        // The result is copied under the lock and the signals follow after it, since a slot
        // connected to them may call back into a method that locks. This must run before the
        // export is deleted, or a failure would be reported as success.
        QMutexLocker lock(&m_exportMutex);
        failed = m_export && m_export->failed();
    }
    if (failed) {
        emit setupProgressMessage(tr("Failed to export training data"));
        emit setupProgressValue(-3.0);
    } else {
        emit setupProgressMessage(tr("Training data exported"));
        emit setupProgressValue(-2.0);
    }
}

void TrainingDataController::onExportFinished() {
    OperationState state = AsyncOperation::Running;
    {
        QMutexLocker lock(&m_exportMutex);
        if (!m_export)
            return;
        state = m_export->operation()->state();
    }
    if (state != AsyncOperation::StopRequested)
        setupProgressValueExportFinished();
    {
        QMutexLocker lock(&m_exportMutex);
        // Read again because closeApplication() may have been called while the outcome was being
        // signalled. For example, the first read gives Running, a slot then asks to close and gets
        // false; without this second read readyForClosing() would never follow.
        state = m_export->operation()->state();
        delete m_export;
        m_export = nullptr;
    }
    // By now the pointer is null and the lock free, so a closeApplication() called in answer
    // returns true.
    if (state == AsyncOperation::StopRequested)
        emit readyForClosing();
}

bool TrainingDataController::closeApplication() {
    QMutexLocker lock(&m_exportMutex);
    // An export whose thread has ended but whose onExportFinished() has not yet run still counts
    // as running: the stop request is noted and that slot finds it.
    if (!m_export)
        return true;
    m_export->operation()->state(AsyncOperation::StopRequested);
    return false;
}
