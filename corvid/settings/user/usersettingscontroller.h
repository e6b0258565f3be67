// The controller of the user settings page: keeps every entry inside the
// device's bounds and both unit forms of weight and height current, saves
// in a worker thread, and follows the general page's unit system and the
// connected model's weight entry.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/view.h"

#include <QLocale>
#include <QMutex>

class MonitorDataCommitThread;
class UserSettingsData;
class UserSettingsModel;
class UserSettingsWidget;

class UserSettingsController : public PageController {
    Q_OBJECT
public:
    // `configModel` publishes the connected unit's identity; none is owned.
    UserSettingsController(UserSettingsModel* model, Model* configModel, QObject* parent = nullptr);
    ~UserSettingsController() override;

    // Clamps each usable entry into its bounds and recomputes the unit form
    // not shown from the one shown; true when anything was clamped. A
    // weight or height at or above its upper bound becomes the bound less
    // one step of its entry (`weightStep` for the weight, 1 for the
    // height), so that every value the form shows can be written; the
    // computed form is kept inside its own bounds the same way.
    static bool normalize(UserSettingsData& data, double weightStep);

public slots:
    void view(UserSettingsWidget* widget);
    void buttonClickedSaveSlot() override;
    // False while a save writes: it is asked to stop after the write under
    // way, and readyForClosing() follows its end.
    bool closeApplication() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    void onViewDataChanged(const Data* data) override;
    void setupProgressValueCommitSuccessed();
    void setupProgressValueCommitFailed();

private slots:
    void onMeasurementSystemChanged(QLocale::MeasurementSystem system);

protected:
    QString pageTitle() const override { return tr("User Settings"); }

private:
    UserSettingsModel* m_userModel;
    // The weight entry's step: 0.1 on models with the second weight entry.
    double m_weightStep = 1.0;
    // An entry was pulled into the unit's range since the last save: the
    // save tells it again rather than a plain "saved".
    bool m_clamped = false;
    // The save under way, or none; its end reads it in the GUI thread.
    QMutex m_commitLock;
    MonitorDataCommitThread* m_commitThread = nullptr;

    QString clampedText() const;
    void onCommitFinished();
};
