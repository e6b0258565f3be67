/*
 * Builds the stack of sport pages and switches between them. The constructor creates the pages,
 * hands them to the stack and starts on the display page; after that, callers change the page
 * through setCurrentPage, which also restyles the page it brings up. Back requests from the edit
 * and add pages are passed on as this widget's own signal, and the page shown is not changed here
 * in answer to them.
 */
#include "corvid/settings/sport/sportswidget.h"

#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sportaddwidget.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/ui/restyle.h"

#include <QGridLayout>
#include <QStackedWidget>

SportsWidget::SportsWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SportsWidget"));
    resize(400, 300);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_list = new SportListWidget;
    m_list->setObjectName(QStringLiteral("sportListWidget"));
    m_edit = new SportEditWidget;
    m_edit->setObjectName(QStringLiteral("sportEditWidget"));
    m_add = new SportAddWidget;
    m_add->setObjectName(QStringLiteral("sportAddWidget"));
    m_display = new DisplaySettingsWidget;
    m_display->setObjectName(QStringLiteral("displaySettings"));
    // The stack numbers its pages in the order they are added, so this order has to match the Page
    // enumeration. Adding also makes the stack the parent of these widgets, which were created
    // without one, so they are deleted with it.
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_edit);
    m_stack->addWidget(m_add);
    m_stack->addWidget(m_display);
    m_stack->setCurrentIndex(DisplayPage);
    layout->addWidget(m_stack, 0, 0);

    connect(m_edit, &SportEditWidget::backToSportListClicked, this, &SportsWidget::backToSportListClicked);
    connect(m_add, &SportAddWidget::backToSportListClicked, this, &SportsWidget::backToSportListClicked);
}

QList<QWidget*> SportsWidget::pages() const {
    return {m_list, m_edit, m_add, m_display};
}

int SportsWidget::currentPage() const {
    return m_stack->currentIndex();
}

void SportsWidget::setCurrentPage(int index) {
    if (index < 0 || index >= m_stack->count() || index == m_stack->currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    Tools::restylePage(m_stack->currentWidget());
}
