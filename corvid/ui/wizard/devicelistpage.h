// Page 3 of the wizard (Grommet units only): the training computers in the
// unit's range. Picking one asks the main controller to pair with it; a
// veil then covers the list and the picked row shows a waiting animation
// until the list is reset. The request names the unit itself: the rows
// move while units come and go.
#pragma once

#include "corvid/ui/wizard/wizardpage.h"

#include "liborvo/monitor/description.h"

#include <QModelIndex>
#include <QPointer>

class CorvidMovie;
class DescriptionModel;
class QSpacerItem;
class QTableView;
class QToolButton;

class DeviceListPage : public WizardPage {
    Q_OBJECT
public:
    DeviceListPage(QWizard* parent, int linkType, int topOffset, DescriptionModel* availableDevices,
                   QWidget* popupParent);
    ~DeviceListPage() override;

    void initializePage() override;
    int nextId() const override { return Corvid::PAGE_PAIRING; }
    // Run each time the page becomes current: a new pick may start.
    void resetList();

    QTableView* deviceList() const { return m_deviceList; }
    QToolButton* helpButton() const { return m_helpButton; }
    QLabel* searchLabel() const { return m_searchLabel; }
    QLabel* listVeil() const { return m_listVeil; }
    QLabel* rowWaitLabel() const { return m_rowWaitLabel; }

signals:
    // Pair with this training computer (a copy of its listed description).
    void SIGNAL_authenticate(Orvo::Monitor::Description description);

protected:
    // Return or Enter on the list's current row chooses it as Next does, and
    // goes no further: the wizard would take it for its default button.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void SLOT_nextClicked();
    void SLOT_showHelp();

private slots:
    void SLOT_deviceListClicked(QModelIndex index);
    void SLOT_deviceListActivated(QModelIndex index);
    void SLOT_selectedRowWaitingAnimDestroyed();
    void SLOT_selectedRowWaitingLabelDestroyed();

private:
    QSpacerItem* m_spacerBelow = nullptr;
    QSpacerItem* m_spacerRight = nullptr;
    QTableView* m_deviceList = nullptr;
    DescriptionModel* m_availableDevices;
    QToolButton* m_helpButton = nullptr;
    CorvidMovie* m_searchMovie = nullptr;
    QLabel* m_searchLabel = nullptr;
    QWidget* m_popupParent;
    // The row label and the veil live in the list, which goes with each
    // visit; they are watched, not trusted.
    QPointer<CorvidMovie> m_rowWaitMovie;
    QPointer<QLabel> m_rowWaitLabel;
    QPointer<QLabel> m_listVeil;
};
