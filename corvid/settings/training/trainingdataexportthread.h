// Runs one export of checked exercises into a folder, outside the GUI
// thread, and reports only through its operation (description, progress,
// and the stop request the window sets when it closes).
#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>

class AsyncOperation;
class TrainingExercisesModel;

class TrainingDataExportThread : public QThread {
    Q_OBJECT
public:
    // The model is not owned; the selection has one flag per exercise of
    // the model's list.
    TrainingDataExportThread(TrainingExercisesModel* model, const QList<bool>& selection,
                             const QDir& folder, QObject* parent = nullptr);
    // A thread still running is asked to stop and waited for.
    ~TrainingDataExportThread() override;

    AsyncOperation* operation() const { return m_operation; }
    // Read after finished().
    bool failed() const { return m_failed.load(); }

signals:
    void threadOperationChanged(QString description);
    void threadOperationProgressChanged(double progress);

public slots:
    // Requests the stop and waits for the export to reach its next check.
    void safeQuit();

protected:
    void run() override;

private:
    TrainingExercisesModel* m_model;
    QList<bool> m_selection;
    QDir m_folder;
    AsyncOperation* m_operation;
    std::atomic<bool> m_failed{false};
};
