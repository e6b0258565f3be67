// DeviceSettingsWidget: the "Device Settings" page: the general (or the
// training settings), watch and logo pages of the training computer in one
// tab widget. Which of the first two is present depends on the model.
#pragma once

#include <QWidget>

class GeneralSettingsWidget;
class LogoWidget;
class QTabWidget;
class TrainingSettingsWidget;
class WatchWidget;

class DeviceSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit DeviceSettingsWidget(QWidget* parent = nullptr);

    GeneralSettingsWidget* generalSettingsWidget() const { return m_general; }
    TrainingSettingsWidget* trainingSettingsWidget() const { return m_training; }
    WatchWidget* watchWidget() const { return m_watch; }
    LogoWidget* logoWidget() const { return m_logo; }
    QTabWidget* tabWidget() const { return m_tabs; }

    // Show inserts the page as the first tab when it is missing; hide takes
    // it out when present.
    void setGeneralSettingsVisible(bool visible);
    void setTrainingSettingsVisible(bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setPageVisible(QWidget* page, const QString& text, bool visible);
    void retranslateUi();

    QTabWidget* m_tabs;
    GeneralSettingsWidget* m_general;
    QWidget* m_trainingPage;
    TrainingSettingsWidget* m_training;
    WatchWidget* m_watch;
    LogoWidget* m_logo;
};
