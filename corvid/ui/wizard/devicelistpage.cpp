/*
 * Shows the shared model in a table and turns a pick into SIGNAL_authenticate. A click and the
 * Return or Enter key end in SLOT_nextClicked, which notes the unit, veils the list, paints a
 * waiting animation and looks the unit up again before asking for it; an activation asks directly.
 * The table is rebuilt by initializePage, while the help button, the spacers and the search
 * animation are made once and kept. After a pick, resetList clears the veil and the animation.
 */
#include "corvid/ui/wizard/devicelistpage.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/wizard/waitingmovie.h"
#include "corvid/web/soap/common.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QTableView>
#include <QToolButton>

namespace {

// The widest the list grows for its identifiers: the content area keeps
// the help button beside it.
constexpr int kDeviceListWidest = 350;

} // namespace

DeviceListPage::DeviceListPage(QWizard* parent, int linkType, int topOffset, DescriptionModel* availableDevices,
                               QWidget* popupParent)
    : WizardPage(parent, linkType, topOffset), m_availableDevices(availableDevices), m_popupParent(popupParent) {
    AppLog::write(0, QStringLiteral(" *** DeviceListPage - constructor"));
    m_helpButton = new QToolButton(contentArea());
}

DeviceListPage::~DeviceListPage() {
    AppLog::write(0, QStringLiteral("DeviceListPage::~DeviceListPage"));
    // The list's children go after this part of the page.
    if (m_rowWaitLabel)
        disconnect(m_rowWaitLabel, nullptr, this, nullptr);
    if (m_rowWaitMovie)
        disconnect(m_rowWaitMovie, nullptr, this, nullptr);
    // Taking an item out of a layout does not delete it, so each spacer is removed first and
    // deleted after; the other order would leave the layout with a dead pointer.
    for (QSpacerItem* spacer : {m_spacerBelow, m_spacerRight}) {
        if (spacer) {
            gridLayout()->removeItem(spacer);
            delete spacer;
        }
    }
}

void DeviceListPage::initializePage() {
    AppLog::write(0, QStringLiteral(" *** DeviceListPage::initializePage()"));
    setHeader(uiText(88));
    textLabel()->setText(uiText(89));
    textLabel()->show();
    setPicture(Corvid::PAGE_DEVICE_LIST, QString(), true);
    pictureLabel()->move(240, 0);

    // The old table takes the veil and the row's waiting label with it, as they sit inside it; on
    // the first visit the pointer is null and nothing is deleted.
    delete m_deviceList;
    m_deviceList = Tools::createDeviceTableView(contentArea());
    m_deviceList->setModel(m_availableDevices);
    disconnect(m_deviceList, &QTableView::activated, nullptr, nullptr);
    disconnect(m_deviceList, &QTableView::clicked, nullptr, nullptr);
    connect(m_deviceList, &QTableView::activated, this, &DeviceListPage::SLOT_deviceListActivated);
    connect(m_deviceList, &QTableView::clicked, this, &DeviceListPage::SLOT_deviceListClicked);
    m_deviceList->installEventFilter(this);
    m_deviceList->setFixedSize(320, 150);
    gridLayout()->addWidget(m_deviceList, 2, 0);
    m_deviceList->setColumnHidden(2, true);
    m_deviceList->setColumnHidden(3, true);
    // Units come into range while the page is shown: the person tells two
    // of one model apart by the identifier, so it stays whole for them too.
    // The list may grow into the room before the help button for it.
    Tools::fitDeviceColumns(m_deviceList, 100, kDeviceListWidest);

    m_helpButton->setIcon(QIcon(QStringLiteral(":/images/question.png")));
    m_helpButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_helpButton->setToolTip(uiText(83));
    m_helpButton->setAutoRaise(true);
    m_helpButton->setArrowType(Qt::NoArrow);
    // The button outlives the visit: without this disconnect a second visit would connect the slot
    // twice, and one click would open two help dialogs.
    disconnect(m_helpButton, &QToolButton::clicked, this, &DeviceListPage::SLOT_showHelp);
    connect(m_helpButton, &QToolButton::clicked, this, &DeviceListPage::SLOT_showHelp);
    gridLayout()->addWidget(m_helpButton, 2, 1, Qt::AlignTop);

    if (!m_spacerBelow) {
        m_spacerBelow = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout()->addItem(m_spacerBelow, 4, 0);
    }
    if (!m_spacerRight) {
        m_spacerRight = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gridLayout()->addItem(m_spacerRight, 0, 1);
    }

    // From the second visit on the search animation exists and only has to rise above the newly
    // made table. Whatever each visit needs must stand before this return.
    if (m_searchLabel) {
        m_searchLabel->raise();
        return;
    }
    m_searchLabel = new QLabel(contentArea());
    m_searchMovie = makeWaitingMovie(m_searchLabel);
    // Placed by hand, outside the layout: with a header 30 high, a text 40 high and the list at
    // 150, y is 30 + 40 + 150 + 60 = 280, and the text beside the animation lands at (70, 285).
    const int y = headerLabel()->height() + textLabel()->height() + m_deviceList->height() + 60;
    m_searchLabel->setGeometry(30, y, 20, 20);
    m_searchMovie->SLOT_startAnimation();
    auto* searching = new QLabel(uiText(93), contentArea());
    searching->setFont(Tools::textFont(2));
    searching->setWordWrap(true);
    searching->setStyleSheet(QStringLiteral("color: #666;"));
    searching->move(m_searchLabel->x() + 40, m_searchLabel->y() + 5);
    searching->setMinimumWidth(300);
    searching->setFixedSize(searching->sizeHint());
}

// The reset drops the current row and the label set on it. The veil is an ordinary child of the
// table, which a reset leaves alone, so it is deleted separately; without a veil the delete does
// nothing.
void DeviceListPage::resetList() {
    if (m_deviceList)
        m_deviceList->reset();
    delete m_listVeil.data();
}

void DeviceListPage::SLOT_deviceListActivated(QModelIndex index) {
    // The row is read at once, before any event can move it.
    if (index.isValid() && index.model() == m_availableDevices)
        emit SIGNAL_authenticate(m_availableDevices->descriptionAt(index));
}

// A click is the whole choice: with a current row it goes on to the request at once, and without
// one Next is disabled.
void DeviceListPage::SLOT_deviceListClicked(QModelIndex) {
    if (!m_deviceList || !m_deviceList->currentIndex().isValid()) {
        emit SIGNAL_enableButton(QWizard::NextButton, false);
        return;
    }
    emit SIGNAL_enableButton(QWizard::NextButton, true);
    SLOT_nextClicked();
}

bool DeviceListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_deviceList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_deviceList->currentIndex().isValid()) {
            SLOT_nextClicked();
            // Stopped here, the key never reaches the table, which would emit activated for it and
            // so ask a second time.
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

void DeviceListPage::SLOT_nextClicked() {
    if (!m_deviceList || !m_deviceList->currentIndex().isValid())
        return;
    const QModelIndex current = m_deviceList->currentIndex();
    // The choice is the unit on the row, held by its address and
    // identifier: painting the animation runs the event loop, in which
    // units listed above it may come or go and move the rows.
    const Orvo::Monitor::Description chosen = m_availableDevices->descriptionAt(current);
    const QString address = Common::addressText(chosen.address());
    const QString identifier = QString::fromStdU16String(chosen.identifier());
    const QList<int> waitColumns = m_availableDevices->actionColumns();
    // Of action columns 1 and 4 the animation takes 4. With none the column is -1, and the
    // contains check below skips the animation.
    const int waitColumn = waitColumns.isEmpty() ? -1 : waitColumns.last();
    const QModelIndex cell = m_availableDevices->index(current.row(), waitColumn);

    if (!m_listVeil) {
        m_listVeil = new QLabel(m_deviceList);
        m_listVeil->setGeometry(m_deviceList->rect());
        m_listVeil->setStyleSheet(QStringLiteral("background-color: rgba(250, 250, 250, 180);"));
    }
    m_listVeil->show();
    m_listVeil->raise();

    if (cell.isValid() && waitColumns.contains(cell.column())) {
        if (!m_rowWaitLabel) {
            m_rowWaitLabel = new QLabel(m_deviceList);
            m_rowWaitLabel->setObjectName(QStringLiteral("lblSelectedWaitingAnim"));
            m_rowWaitLabel->setContentsMargins(8, 0, 0, 0);
            connect(m_rowWaitLabel, &QObject::destroyed, this,
                    &DeviceListPage::SLOT_selectedRowWaitingLabelDestroyed);
        }
        if (!m_rowWaitMovie) {
            m_rowWaitMovie = makeWaitingMovie(m_rowWaitLabel);
            connect(m_rowWaitMovie, &QObject::destroyed, this, &DeviceListPage::SLOT_selectedRowWaitingAnimDestroyed);
        }
        // The left margin takes 8 of the 28 pixels, which leaves 20 for the animation, the width
        // of the search label.
        m_rowWaitLabel->setFixedSize(28, m_deviceList->rowHeight(current.row()));
        m_rowWaitMovie->SLOT_startAnimation();
        // The view owns the label from here on and deletes it on a reset, which is why its end is
        // watched through destroyed.
        m_deviceList->setIndexWidget(cell, m_rowWaitLabel);
        // The animation is painted before the pairing takes the thread.
        QCoreApplication::processEvents();
    }
    // The old index is no longer relied on: a unit picked at row 1 is at row 0 if the one above it
    // left, and at row 2 if another came in above.
    const int row = m_availableDevices->rowOfUnit(address, identifier);
    if (row < 0) {
        // Gone while the list was painted: nothing is paired, and the list
        // takes a new pick.
        AppLog::write(1, QStringLiteral("Training computer %0 left the list before its pairing").arg(identifier));
        resetList();
        CorvidDialog* notice = createPickedUnitGoneDialog(identifier, m_popupParent);
        connect(notice, &CorvidDialog::SIGNAL_closed, notice, &QObject::deleteLater);
        notice->show();
        notice->raise();
        return;
    }
    emit SIGNAL_authenticate(m_availableDevices->descriptionAt(m_availableDevices->index(row, 0)));
}

void DeviceListPage::SLOT_showHelp() {
    CorvidDialog* dialog = Common::createMessageDialog(uiText(83), m_popupParent);
    connect(dialog, &CorvidDialog::SIGNAL_closed, dialog, &QObject::deleteLater);
    dialog->show();
    dialog->raise();
}

void DeviceListPage::SLOT_selectedRowWaitingAnimDestroyed() {
    m_rowWaitMovie = nullptr;
}

// The view may drop the label by itself, and the veil must not stay behind over a list that can be
// picked from again.
void DeviceListPage::SLOT_selectedRowWaitingLabelDestroyed() {
    m_rowWaitLabel = nullptr;
    delete m_listVeil.data();
}
