// The bike editor of the equipment page: a tab widget whose "General" tab
// (EquipmentTabPageWidget) shows the bike's sensors, wheel, auto start and
// chain, and whose "Display" tab is the bike display page.
#pragma once

#include "corvid/settings/equipment/equipmentdata.h"
#include "corvid/settings/framework/tools.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>

class ClickableLabel;
class CustomPushButton;
class DisplayWidget;
class ListViewWidget;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;

class EquipmentTabPageWidget : public QWidget, public Tools::View, public Tools::Translated {
    Q_OBJECT
public:
    explicit EquipmentTabPageWidget(QWidget* parent = nullptr);
    ~EquipmentTabPageWidget() override;

    void setData(const EquipmentItem& item);
    void setSports(const QList<QString>& names, const QList<QImage>& icons);
    void retranslate() override;

    // What the page shows now.
    QString name() const;
    double wheelSize() const;
    double chainWeight() const;
    double chainLength() const;
    double chainSpan() const;

    // For the page's tests.
    ClickableLabel* nameLabel() const { return m_nameLabel; }
    QLabel* bikeNameLabel() const { return m_bikeName; }
    QGroupBox* sportsGroupBox() const { return m_sportsGroup; }
    ListViewWidget* sportsList() const { return m_sportsList; }
    QCheckBox* speedSensorCheckBox() const { return m_speed; }
    QCheckBox* cadenceSensorCheckBox() const { return m_cadence; }
    QCheckBox* powerSensorCheckBox() const { return m_power; }
    QCheckBox* autoStartTrainingCheckBox() const { return m_autoStart; }
    QLabel* wheelSizeLabel() const { return m_wheelLabel; }
    QDoubleSpinBox* wheelSizeSpinBox() const { return m_wheel; }
    QLabel* chainWeightLabel() const { return m_weightLabel; }
    QDoubleSpinBox* chainWeightSpinBox() const { return m_weight; }
    QLabel* chainLengthLabel() const { return m_lengthLabel; }
    QDoubleSpinBox* chainLengthSpinBox() const { return m_length; }
    QLabel* chainSpanLabel() const { return m_spanLabel; }
    QDoubleSpinBox* chainSpanSpinBox() const { return m_span; }

signals:
    void backClicked();
    void nameChanged(QString name);
    void cadenceSensorChanged(bool on);
    void powerSensorChanged(bool on);
    void speedSensorChanged(bool on);
    void autoStartTrainingChanged(bool on);
    void wheelSizeChanged(double value);
    void chainLengthChanged(double value);
    void chainWeightChanged(double value);
    void chainSpanChanged(double value);

private slots:
    void on_speedSensorCheckBox_clicked(bool checked);
    void on_powerSensorCheckBox_clicked(bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void onBeginUpdate() override;
    void onEndUpdate() override;

private:
    void retranslateUi();
    void enableWheelRows(bool enabled);
    void enableChainRows(bool enabled);
    QList<QObject*> inputs() const;

    ClickableLabel* m_nameLabel;
    QLabel* m_bikeName;
    QGroupBox* m_sportsGroup;
    ListViewWidget* m_sportsList;
    QGroupBox* m_sensorsGroup;
    QCheckBox* m_speed;
    QCheckBox* m_cadence;
    QCheckBox* m_power;
    QCheckBox* m_autoStart;
    QLabel* m_wheelLabel;
    QLabel* m_weightLabel;
    QLabel* m_lengthLabel;
    QLabel* m_spanLabel;
    QDoubleSpinBox* m_wheel;
    QDoubleSpinBox* m_weight;
    QDoubleSpinBox* m_length;
    QDoubleSpinBox* m_span;
    // The signal-blocking states saved by the first hook.
    QList<bool> m_blocked;
    // Sport buttons not shown have no parent; the page deletes them.
    QList<QPointer<CustomPushButton>> m_sportButtons;
};

class EquipmentEditWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit EquipmentEditWidget(QWidget* parent = nullptr);
    ~EquipmentEditWidget() override;

    // Takes the "Display" tab away or puts it back at index 1.
    void setDisplayVisible(bool visible);

    EquipmentTabPageWidget* generalPage() const { return m_general; }
    DisplayWidget* displayPage() const { return m_display; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    EquipmentTabPageWidget* m_general;
    // Owned here also while it is not a tab.
    DisplayWidget* m_display;
};
