// A short-lived message in the bottom-right corner of the screen while the
// program sits in the tray: it fades in, offers "Hide", and reports when its
// display time is over or when the user clicks it. The widget itself stays
// hidden; the visible message is a popup frame that it owns.
#pragma once

#include <QString>
#include <QWidget>

class CorvidDialog;
class QTimer;

class CorvidNotificationPopup : public QWidget {
    Q_OBJECT
public:
    // The display time is in milliseconds.
    CorvidNotificationPopup(QWidget* parent, const QString& title, const QString& message, int displayTime);
    ~CorvidNotificationPopup() override;

    void showMessage();

    CorvidDialog* messageFrame() const { return m_frame; }
    QTimer* closeTimer() const { return m_closeTimer; }
    QTimer* fadeTimer() const { return m_fadeTimer; }
    int displayTime() const { return m_displayTime; }

signals:
    void SIGNAL_clicked(QString source);
    void SIGNAL_msgCloseTimerEnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void SLOT_msgClicked();
    void SLOT_setLessOpaque();
    void SLOT_closeTimers();

private:
    CorvidDialog* m_frame = nullptr;
    QTimer* m_closeTimer = nullptr;
    QTimer* m_fadeTimer = nullptr;
    int m_displayTime = 0;
};
