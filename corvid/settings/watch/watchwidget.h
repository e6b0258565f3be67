// WatchWidget: the "Watch" tab: the time group (time format, the request
// to take the computer's time, the second time), the date group (date,
// format, separator, first day of the week) and the alarm group. Groups and
// rows the device lacks are hidden.
#pragma once

#include "corvid/settings/framework/view.h"
#include "corvid/settings/watch/watchdata.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;

class WatchWidget : public View {
    Q_OBJECT
public:
    explicit WatchWidget(QWidget* parent = nullptr);

    // The date editor's display format for a device date format such as
    // "ddmmyy" and a separator: "dd.MM.yy".
    static QString dateDisplayFormat(const QString& deviceFormat, const QString& separator);

public slots:
    void data(const Data* data) override;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onViewUpdated();
    void onUseComputerTimeToggled(bool on);
    void onUseComputerTimeClicked();

private:
    void setupUi();
    void retranslateUi();

    WatchData m_data;
    bool m_hasData = false;

    QGroupBox* m_timeGroupBox = nullptr;
    QLabel* m_timeLabel = nullptr;
    QComboBox* m_timeFormatComboBox = nullptr;
    QCheckBox* m_useSystemTimeCheckBox = nullptr;
    QLabel* m_useSystemTimeLabel = nullptr;
    QLabel* m_time2Label = nullptr;
    QComboBox* m_time2ComboBox = nullptr;
    QLabel* m_hourLabel = nullptr;
    QCheckBox* m_time2InUseCheckBox = nullptr;
    QLabel* m_time2InUseLabel = nullptr;
    QGroupBox* m_dateGroupBox = nullptr;
    QLabel* m_dateLabel = nullptr;
    QDateEdit* m_dateEdit = nullptr;
    QLabel* m_dateFormatLabel = nullptr;
    QComboBox* m_dateFormatComboBox = nullptr;
    QLabel* m_separatorLabel = nullptr;
    QComboBox* m_separatorComboBox = nullptr;
    QLabel* m_weekStartDayLabel = nullptr;
    QComboBox* m_weekStartDayComboBox = nullptr;
    QGroupBox* m_alarmGroupBox = nullptr;
    QCheckBox* m_alarmCheckBox = nullptr;
    QTimeEdit* m_alarmTimeEdit = nullptr;
    QComboBox* m_alarmTypeComboBox = nullptr;
    QPushButton* m_useSystemTimePushButton = nullptr;
    QTimeEdit* m_time1Edit = nullptr;
};
