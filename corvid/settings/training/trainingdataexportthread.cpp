/*
 * Runs one training export on a worker thread and keeps its outcome for the caller. The operation
 * is created here, carries text and progress out of the export and the stop request into it. It
 * must therefore outlive run(), which is why it is deleted only after the wait.
 */
#include "corvid/settings/training/trainingdataexportthread.h"

#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/training/trainingexercisesmodel.h"

TrainingDataExportThread::TrainingDataExportThread(TrainingExercisesModel* model,
                                                   const QList<bool>& selection,
                                                   const QDir& folder, QObject* parent)
    : QThread(parent), m_model(model), m_selection(selection), m_folder(folder),
      m_operation(new AsyncOperation(0, QString(), -4.0)) {}

TrainingDataExportThread::~TrainingDataExportThread() {
    // Terminating would leave the device link and a half-written file.
    if (isRunning())
        safeQuit();
    wait();
    delete m_operation;
}

void TrainingDataExportThread::safeQuit() {
    m_operation->state(AsyncOperation::StopRequested);
    wait();
}

void TrainingDataExportThread::run() {
    m_operation->description(QStringLiteral("Exporting training data..."));
    int result = -1;
    try {
        result = m_model->exportExercises(m_selection, m_folder.absolutePath(), m_operation);
    } catch (...) {
        // Nothing may leave the thread; the export counts as failed.
    }
    // A stop noticed by the model answers -1 and so counts as failed too.
    m_failed.store(result != 0);
}
