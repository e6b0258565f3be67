// The program's tray icon: its picture and tool tip tell the state (idle,
// training computer found, synchronising with a loading animation, problems,
// new information) and its menu asks the application core for the work.
// Only the help and web-service entries open a browser; everything else,
// the exit entry too, is a signal: the application core ends the program
// once its windows let it (unsaved settings are asked about first). Nothing here depends on a tray host
// running: without one the icon simply does not show.
#pragma once

#include <QSystemTrayIcon>

class CorvidMovie;
class QAction;
class QMenu;
class QWidget;

class CorvidTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    // The parent is the application core's main widget.
    explicit CorvidTrayIcon(QObject* parent);

    // 1 found, 2 synchronising, 3 problems, 4 new information; any other
    // value is idle.
    void setTrayState(int state);
    // More than 0: the first entry and a double click show the running
    // synchronisation instead of starting one.
    void setRunningSyncCount(int count);
    void setActionsEnabled(bool enabled);

    int trayState() const { return m_state; }
    QMenu* menu() const { return m_menu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    QAction* activateAction() const { return m_activate; }
    QAction* synchronizeAction() const { return m_synchronize; }
    QAction* settingsAction() const { return m_settings; }
    QAction* trainingComputerAction() const { return m_trainingComputer; }
    QAction* logoAction() const { return m_logo; }
    QAction* logAction() const { return m_log; }
    QAction* helpAction() const { return m_help; }
    QAction* webServiceAction() const { return m_webService; }
    QAction* aboutAction() const { return m_about; }
    QAction* exitAction() const { return m_exit; }
    CorvidMovie* loadingAnimation() const { return m_loading; }

signals:
    void SIGNAL_iconDoubleclicked();
    void SIGNAL_synchronize();
    void SIGNAL_showSettings();
    void SIGNAL_showWristUnitSettings();
    void SIGNAL_showLogo();
    void SIGNAL_showSysLog();
    void SIGNAL_about();
    void SIGNAL_showParent(bool show);
    // The person asked to end the program.
    void SIGNAL_exit();

public slots:
    void SLOT_iconActivated(QSystemTrayIcon::ActivationReason reason);

private slots:
    void SLOT_showHelp();
    void SLOT_showCMRK();
    void SLOT_showParent();
    void SLOT_changeFrame(int frame);

private:
    QAction* makeTrayAction(const QString& text);

    QWidget* m_parentWindow = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_activate = nullptr;
    QAction* m_synchronize = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_trainingComputer = nullptr;
    QAction* m_logo = nullptr;
    QAction* m_log = nullptr;
    QAction* m_help = nullptr;
    QAction* m_webService = nullptr;
    QAction* m_about = nullptr;
    QAction* m_exit = nullptr;
    CorvidMovie* m_loading = nullptr;
    int m_serviceMode = 0;
    int m_state = 0;
};
