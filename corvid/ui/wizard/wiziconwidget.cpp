/*
 * Builds the step list, recolours it for each page the wizard reports, and slides it into view
 * once. Row numbers equal page ids, with "Welcome" as row 0, and SLOT_changeState() relies on this
 * to find the current step. The first state above 0 starts a timer whose ticks run
 * SLOT_moveWidget() until the step has halved to 0; m_slideDone then keeps the slide from starting
 * again. The selected action has to be set before the state change that should show it.
 */
#include "corvid/ui/wizard/wiziconwidget.h"

#include "corvid/ui/tools.h"

#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

WizIconWidget::WizIconWidget(QWidget* parent, int xMargin, int top, int slideInterval)
    : QFrame(parent) {
    buildForm();
    m_iconEmpty = QIcon(QStringLiteral(":/images/empty.png"));
    m_iconDone = QIcon(QStringLiteral(":/images/done.png"));
    m_iconCurrent = QIcon(QStringLiteral(":/images/redball.png"));
    m_itemFont = Tools::textFont(2);
    m_itemFont.setPixelSize(m_itemFont.pixelSize() + 1);

    const int width = parent ? parent->width() : 0;
    // The halves of this distance add up to nearly all of it, so the slide from -width ends close
    // to xMargin.
    m_slideStep = width + xMargin;
    m_top = top;
    m_slideInterval = slideInterval;
    move(-width, top);
    m_slideDone = false;

    // Whichever way the view reports a click, the same slot clears what it may have marked.
    connect(m_syncPhaseList, &QListWidget::activated, this, &WizIconWidget::SLOT_syncPhaseListClicked);
    connect(m_syncPhaseList, &QListWidget::clicked, this, &WizIconWidget::SLOT_syncPhaseListClicked);
    connect(m_syncPhaseList, &QListWidget::pressed, this, &WizIconWidget::SLOT_syncPhaseListClicked);
}

void WizIconWidget::buildForm() {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WizIconWidget"));
    resize(172, 260);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString());
    setStyleSheet(QStringLiteral("border: 0px none #fff;"));
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_syncPhaseList = new QListWidget(this);
    m_syncPhaseList->setObjectName(QStringLiteral("syncPhaseList"));
    QFont listFont;
    listFont.setPointSize(9);
    m_syncPhaseList->setFont(listFont);
    m_syncPhaseList->setFocusPolicy(Qt::NoFocus);
    m_syncPhaseList->setStyleSheet(QStringLiteral(
        "background-color: rgba(255, 255, 255, 0);\nborder: 0px none #fff;\nborder-right: 1px solid #888;"));
    m_syncPhaseList->setFrameShape(QFrame::NoFrame);
    m_syncPhaseList->setFrameShadow(QFrame::Plain);
    m_syncPhaseList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_syncPhaseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_syncPhaseList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_syncPhaseList->setSelectionMode(QAbstractItemView::NoSelection);
    m_syncPhaseList->setProperty("isWrapping", QVariant(true));
    m_syncPhaseList->setSpacing(9);
    m_syncPhaseList->setViewMode(QListView::ListMode);
    m_syncPhaseList->setWordWrap(true);
    m_verticalLayout->addWidget(m_syncPhaseList);

    const bool sorting = m_syncPhaseList->isSortingEnabled();
    // Sorting stays off while the rows go in, since their order has to match the page ids.
    m_syncPhaseList->setSortingEnabled(false);
    auto* welcome = new QListWidgetItem(QStringLiteral("Welcome"), m_syncPhaseList);
    // Row 0 only holds the place of page 0 and is drawn transparent, so that the numbered steps
    // start at row 1.
    welcome->setBackground(QBrush(Qt::transparent));
    welcome->setForeground(QBrush(Qt::transparent));
    welcome->setFlags(Qt::NoItemFlags);
    const QString steps[] = {tr("1. Connect"),   tr("2. Activate"), tr("3. Select"),
                             tr("4. Authorize"), tr("5. Login"),    tr("6. Synchronize")};
    for (const QString& text : steps) {
        auto* item = new QListWidgetItem(QIcon(QStringLiteral(":/images/empty.png")), text, m_syncPhaseList);
        item->setFlags(Qt::NoItemFlags);
    }
    m_syncPhaseList->setSortingEnabled(sorting);
}

void WizIconWidget::SLOT_changeState(Corvid::WizardPageIDs state) {
    // A running timer is left alone: a second state change during the slide would otherwise
    // restart its interval.
    if (!m_slideDone && state > 0 && !(m_slideTimer && m_slideTimer->isActive())) {
        if (!m_slideTimer) {
            m_slideTimer = new QTimer(this);
            connect(m_slideTimer, &QTimer::timeout, this, &WizIconWidget::SLOT_moveWidget);
        }
        m_slideTimer->start(m_slideInterval);
    }
    if (state > 0) {
        // With state 3, rows 1 and 2 are done, row 3 is current and rows 4 to 6 are empty. With
        // state 7 no row matches, so all six show as done.
        for (int i = 1; i < m_syncPhaseList->count(); ++i) {
            QListWidgetItem* item = m_syncPhaseList->item(i);
            QFont font = m_itemFont;
            if (i == state) {
                item->setIcon(m_iconCurrent);
                item->setFlags(Qt::ItemIsEnabled);
                // On Qt 5's weight scale 75 is bold and 50 is normal.
                font.setWeight(75);
            } else if (i < state) {
                item->setIcon(m_iconDone);
                item->setFlags(Qt::ItemIsEnabled);
                font.setWeight(50);
            } else {
                item->setIcon(m_iconEmpty);
                item->setFlags(Qt::NoItemFlags);
                font.setWeight(50);
            }
            item->setFont(font);
        }
        const bool settingsOnly = m_selectedAction == Corvid::CVSelectedAction::SELECTED_TC_SETTINGS;
        // Login and Synchronize are hidden when only the settings were chosen, and shown again on
        // the next state change after another choice.
        for (int i = 5; i <= 6 && i < m_syncPhaseList->count(); ++i)
            m_syncPhaseList->item(i)->setHidden(settingsOnly);
    }
    // State 7 has no row, which leaves the list without a current one.
    m_syncPhaseList->setCurrentRow(state);
    setVisible(state >= 1 && state <= 7);
    m_syncPhaseList->clearSelection();
    m_syncPhaseList->clearFocus();
}

void WizIconWidget::SLOT_moveWidget() {
    // A step or top of -1 stands for no slide: the widget hides and the slide counts as done.
    if (m_slideStep == -1 || m_top == -1) {
        hide();
        if (m_slideTimer)
            m_slideTimer->stop();
        m_slideDone = true;
        return;
    }
    // With a width of 180 and a margin of 20, the step starts at 200 and x runs from -180 over
    // -80, -30, -5, 7, 13 and 16 to 17. Integer halving drops the remainders, hence 17 and not 20.
    m_slideStep /= 2;
    const int x = pos().x();
    if (x <= 0)
        move(x + m_slideStep, m_top);
    else if (x < m_slideStep)
        move(x - m_slideStep, m_top);
    else
        move(x + m_slideStep, m_top);
    // The position no longer changes at step 0, so the timer has nothing left to do.
    if (m_slideStep == 0) {
        if (m_slideTimer)
            m_slideTimer->stop();
        m_slideDone = true;
    }
}

void WizIconWidget::SLOT_syncPhaseListClicked(QModelIndex model) {
    Q_UNUSED(model);
    m_syncPhaseList->clearSelection();
    m_syncPhaseList->clearFocus();
}
