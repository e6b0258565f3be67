// Runs the save of each model in turn outside the GUI thread, with one
// progress text per model, and reports through its operation object. A
// stop request (state 2) is noticed before the next model.
#pragma once

#include <QList>
#include <QString>
#include <QThread>

class AsyncOperation;
class Model;

class MonitorDataCommitThread : public QThread {
    Q_OBJECT
public:
    // The two lists have the same length; the models are not owned.
    MonitorDataCommitThread(const QList<Model*>& models, const QList<QString>& descriptions,
                           QObject* parent = nullptr);
    ~MonitorDataCommitThread() override;

    AsyncOperation* operation() const { return m_operation; }
    const QList<Model*>& models() const { return m_models; }
    // One entry per model handled: true when it failed. Read after finished().
    const QList<bool>& results() const { return m_results; }

public slots:
    // Requests the stop and waits, without time-out, for the model under
    // way to finish.
    void safeQuit();

signals:
    void threadOperationChanged(QString description);
    void threadOperationProgressChanged(double progress);

protected:
    void run() override;

private:
    QList<Model*> m_models;
    QList<QString> m_descriptions;
    QList<bool> m_results;
    AsyncOperation* m_operation;
};
