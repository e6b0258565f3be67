/*
 * Loads or saves a list of models one after another in a worker thread and publishes text,
 * progress and stop state through an operation object. Both threads follow the same loop;
 * safeQuit() sets the stop state that the loop checks between models and then blocks until run()
 * has returned.
 */
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/model.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/framework/monitordataloaderthread.h"

MonitorDataLoaderThread::MonitorDataLoaderThread(const QList<Model*>& models,
                                                 const QList<QString>& descriptions,
                                                 QObject* parent)
    : QThread(parent), m_models(models), m_descriptions(descriptions),
      m_operation(new AsyncOperation(0, QString(), -4.0)) {}

MonitorDataLoaderThread::~MonitorDataLoaderThread() {
    // The operation has no parent, so it is deleted here; run() uses it and must have ended
    // before.
    delete m_operation;
}

void MonitorDataLoaderThread::safeQuit() {
    m_operation->state(AsyncOperation::StopRequested);
    wait();
}

void MonitorDataLoaderThread::run() {
    const int n = m_models.size();
    for (int i = 0; i < n; ++i) {
        if (m_operation->state() == AsyncOperation::StopRequested)
            break;
        // value() gives an empty text if there are fewer descriptions than models.
        m_operation->description(m_descriptions.value(i));
        m_results.append(m_models.at(i)->load() != 0);
        // With four models the steps are 0.25, 0.5, 0.75 and 1.0.
        m_operation->progress(double(i + 1) / n);
    }
}

MonitorDataCommitThread::MonitorDataCommitThread(const QList<Model*>& models,
                                                 const QList<QString>& descriptions,
                                                 QObject* parent)
    : QThread(parent), m_models(models), m_descriptions(descriptions),
      m_operation(new AsyncOperation(0, QString(), -4.0)) {}

MonitorDataCommitThread::~MonitorDataCommitThread() {
    delete m_operation;
}

void MonitorDataCommitThread::safeQuit() {
    m_operation->state(AsyncOperation::StopRequested);
    wait();
}

// Stopped after one good save out of three, the results are false, true, true; the loader would
// keep just the first entry.
void MonitorDataCommitThread::run() {
    const int n = m_models.size();
    m_operation->progress(0.0);
    for (int i = 0; i < n; ++i) {
        if (m_operation->state() == AsyncOperation::StopRequested)
            break;
        m_operation->description(m_descriptions.value(i));
        m_results.append(m_models.at(i)->save() != 0);
        m_operation->progress(double(i + 1) / n);
    }
    // A model left unsaved after a stop counts as failed.
    while (m_results.size() < n)
        m_results.append(true);
}
