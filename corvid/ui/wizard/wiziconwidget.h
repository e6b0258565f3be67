// The wizard's step list at its left edge: "Welcome" and the six numbered
// steps of pages 1 to 6, the current one with a red ball in bold, those
// before it marked done, those after it greyed out. It slides in from the
// left in halving steps the first time a step is shown and hides itself on
// the welcome page. The list is for reading only: clicks select nothing.
#pragma once

#include "corvid/ui/wizard/wizardtypes.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QModelIndex>

class QListWidget;
class QTimer;
class QVBoxLayout;

class WizIconWidget : public QFrame {
    Q_OBJECT
public:
    // The widget waits at (-parent width, top); each slide step comes
    // slideInterval ms after the last.
    WizIconWidget(QWidget* parent, int xMargin, int top, int slideInterval);

    void setSelectedAction(int action) { m_selectedAction = action; }
    int selectedAction() const { return m_selectedAction; }

    QListWidget* syncPhaseList() const { return m_syncPhaseList; }
    QTimer* slideTimer() const { return m_slideTimer; }
    bool slideDone() const { return m_slideDone; }
    int slideStep() const { return m_slideStep; }

public slots:
    void SLOT_changeState(Corvid::WizardPageIDs state);

private slots:
    void SLOT_moveWidget();
    void SLOT_syncPhaseListClicked(QModelIndex model);

private:
    void buildForm();

    QVBoxLayout* m_verticalLayout = nullptr;
    QListWidget* m_syncPhaseList = nullptr;
    QTimer* m_slideTimer = nullptr;
    QIcon m_iconEmpty;
    QIcon m_iconDone;
    QIcon m_iconCurrent;
    QFont m_itemFont;
    bool m_slideDone = false;
    int m_slideStep = 0;
    int m_top = 0;
    int m_slideInterval = 0;
    int m_selectedAction = 0;
};
