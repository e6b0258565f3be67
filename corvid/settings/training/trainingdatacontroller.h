// The controller of the training-data page: carries check marks from the
// page to the exercise list's model (as the export's choice, not as a
// change to save) and the erase-old choice to its own model, shows both models on every registered page, and runs at most one
// export at a time in a TrainingDataExportThread, whose progress and texts
// reach the settings window through the controller's signals.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"
#include "corvid/settings/training/trainingdatawidget.h"
#include "corvid/settings/training/trainingexercisesdata.h"
#include "corvid/settings/training/trainingsettingsdata.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>

#include <functional>

class TrainingDataExportThread;
class TrainingDataSettingsModel;
class TrainingExercisesModel;

class TrainingDataController : public Controller {
    Q_OBJECT
public:
    // Asks for the export folder: parent, caption, starting folder; an
    // empty answer means none. Tests put their own in place of the dialog.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    // The models are not owned.
    TrainingDataController(TrainingExercisesModel* exercises, TrainingDataSettingsModel* settings,
                           QObject* parent = nullptr);
    ~TrainingDataController() override;

    void setView(TrainingDataWidget* view);
    void setFolderChooser(FolderChooser chooser) { m_folderChooser = std::move(chooser); }
    bool isModified() const override;
    // The export under way, or none.
    TrainingDataExportThread* runningExport();

signals:
    void trainingSettingsSourceUpdated(TrainingSettingsData data);
    void trainingExercisesSourceUpdated(TrainingExercisesData data);
    void validationError(TrainingDataValidationError error, QString message);

public slots:
    void viewActivated() override;
    bool validate() override { return true; }
    // False while an export runs: it is asked to stop, and readyForClosing()
    // follows its end.
    bool closeApplication() override;
    void retranslate() override;

    void setupProgressValueExportFinished();
    void onExportFinished();
    void onTrainingSettingsChanged(TrainingSettingsData data);
    void onTrainingExercisesSelectionChanged(QList<bool> selection);
    void onDeleteTrainingExercises(QList<bool> selection);
    // Refused while an export runs.
    void onExportTrainingExercises(QList<bool> selection);

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;

private:
    TrainingExercisesModel* m_exercises;
    TrainingDataSettingsModel* m_settings;
    QList<QPointer<TrainingDataWidget>> m_views;
    TrainingDataExportThread* m_export = nullptr;
    QMutex m_exportMutex;
    FolderChooser m_folderChooser;
};
