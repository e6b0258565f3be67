// AnalogWatchWidget: a painted clock dial that shades the stretch of the
// dial from one time of day to another, clockwise. Angles are in Qt's unit
// of 1/16 degree, 0 at three o'clock and positive counter-clockwise.
#pragma once

#include <QTime>
#include <QWidget>

class AnalogWatchWidget : public QWidget {
    Q_OBJECT
public:
    explicit AnalogWatchWidget(QWidget* parent = nullptr);

    void setFromTime(const QTime& time);
    void setToTime(const QTime& time);
    const QTime& fromTime() const { return m_fromTime; }
    const QTime& toTime() const { return m_toTime; }
    int fromAngle() const { return m_fromAngle; }
    int toAngle() const { return m_toAngle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAngles();

    QTime m_fromTime{0, 0, 0, 0};
    QTime m_toTime{0, 0, 0, 0};
    int m_fromAngle = 1440;
    int m_toAngle = 1440;
};
