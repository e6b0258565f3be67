/*
 * Stacks the bike list and the bike editor so that one shows at a time, and passes the back clicks
 * of both editor tabs on as one signal. A back click changes no page here: that takes a call of
 * setCurrentPage().
 */
#include "corvid/settings/equipment/equipmentswidget.h"

#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentlistwidget.h"
#include "corvid/ui/restyle.h"

#include <QGridLayout>
#include <QStackedWidget>

EquipmentsWidget::EquipmentsWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EquipmentsWidget"));
    resize(400, 300);
    setWindowTitle(tr("Form"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_list = new EquipmentListWidget();
    m_list->setObjectName(QStringLiteral("equipmentListWidget"));
    m_stack->addWidget(m_list);
    m_edit = new EquipmentEditWidget();
    m_edit->setObjectName(QStringLiteral("equipmentWidget"));
    m_stack->addWidget(m_edit);
    grid->addWidget(m_stack, 0, 0);
    connect(m_edit->generalPage(), &EquipmentTabPageWidget::backClicked, this, &EquipmentsWidget::backClicked);
    connect(m_edit->displayPage(), &DisplayWidget::backClicked, this, &EquipmentsWidget::backClicked);
}

// The numbers rely on the list being added to the stack before the editor. Opening the editor also
// returns it to its first tab; an unknown number changes nothing and skips the restyling.
void EquipmentsWidget::setCurrentPage(int page) {
    if (page == 0) {
        m_stack->setCurrentIndex(0);
    } else if (page == 1) {
        m_stack->setCurrentIndex(1);
        m_edit->setCurrentIndex(0);
    } else {
        return;
    }
    Tools::restylePage(m_stack->currentWidget());
}
