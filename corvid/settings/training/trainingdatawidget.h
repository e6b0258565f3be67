// The training-data page: the exercises of the training computer as a
// table (sport, start, duration) with a check box per row, oldest first,
// the buttons that check or clear every row and export the checked ones,
// and the erase-old option with the delete button, both kept hidden. It
// reports check marks as one flag per exercise in the list's own order.
#pragma once

#include "corvid/settings/training/trainingexercisesdata.h"
#include "corvid/settings/training/trainingsettingsdata.h"

#include <QList>
#include <QString>
#include <QWidget>

class QEvent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TextWrapCheckbox;

// Nothing on the page is checked beyond what the table allows.
typedef int TrainingDataValidationError;

class TrainingDataWidget : public QWidget {
    Q_OBJECT
public:
    explicit TrainingDataWidget(QWidget* parent = nullptr);

    // The name in the erase-old text, shown at once.
    void setDeviceName(const QString& name);
    // Whether a training computer is connected, so an export can run.
    void setExportAllowed(bool allowed);

    // The system locale's short date, a space and its short time without
    // seconds.
    static QString systemTimeFormat();
    // Rewrites every Time cell in the format; a locale change applies the
    // system's new format this way.
    void setTimeFormat(const QString& format);
    QString timeFormat() const { return m_timeFormat; }

    // One flag per exercise of the list last shown, in the list's order.
    QList<bool> selection() const;

    QTableWidget* table() const { return m_tableTrainings; }
    QTableWidget* headers() const { return m_tableHeaders; }
    QPushButton* toggleButton() const { return m_toggle; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* deleteButton() const { return m_delete; }
    TextWrapCheckbox* eraseOldCheckBox() const { return m_eraseOld; }

signals:
    void trainingSettingsChanged(TrainingSettingsData data);
    void trainingExercisesSelectionChanged(QList<bool> selection);
    void exportTrainingExercises(QList<bool> selection);
    void deleteTrainingExercises(QList<bool> selection);

public slots:
    void onTrainingHeadersSectionResized(int logicalIndex, int oldSize, int newSize);
    void onTrainingsScrollbarValueChanged(int value);
    void onTrainingSettingsSourceUpdated(TrainingSettingsData data);
    void onTrainingExercisesSourceUpdated(TrainingExercisesData data);
    void onTrainingExercisesViewUpdated(QTableWidgetItem* item);
    void onTrainingExercisesViewUpdated();
    void onTrainingSettingsViewUpdated();
    void onValidationError(TrainingDataValidationError error, QString message);
    void on_chkToggleTrainingsSelection_clicked();
    void on_btnDeleteSelectedTrainings_clicked();
    void on_btnExportSelectedTrainings_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void updateEraseOldText();
    void updateToggleText();
    int checkedRows() const;
    void updateButtons();
    void fitTimeColumn();

    QGridLayout* m_grid = nullptr;
    QLabel* m_label = nullptr;
    TextWrapCheckbox* m_eraseOld = nullptr;
    QTableWidget* m_tableHeaders = nullptr;
    QTableWidget* m_tableTrainings = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QPushButton* m_toggle = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_export = nullptr;

    QString m_deviceName;
    bool m_exportAllowed = false;
    bool m_deletable = true;
    int m_toggleState = 0;
    // Row -> position of its exercise in the list last shown.
    QList<int> m_rowMap;
    QString m_timeFormat;
    bool m_fillingTable = false;
    bool m_fillingCheckBox = false;
};
