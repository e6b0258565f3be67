/*
 * Builds the four tab pages once and afterwards changes only which of them have a tab and what the
 * tabs are called. The constructor adds the pages untitled and lets retranslateUi() name them. The
 * visibility setters go through setPageVisible(), which looks a page up by its pointer, since tab
 * numbers shift when a page is taken out or put back.
 */
#include "corvid/settings/device/devicesettingswidget.h"

#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/logo/logowidget.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/settings/watch/watchwidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QTabWidget>

DeviceSettingsWidget::DeviceSettingsWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DeviceSettingsWidget"));
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    gridLayout->addWidget(m_tabs, 0, 0);

    // Created without a parent: addTab() below hands the page to the tab widget, which then owns
    // it.
    m_general = new GeneralSettingsWidget;
    m_general->setObjectName(QStringLiteral("generalSettingsPage"));
    // The training widget sits in a plain page with its own layout. That page is the tab, so
    // indexOf() has to be asked for m_trainingPage, not m_training.
    m_trainingPage = new QWidget;
    m_trainingPage->setObjectName(QStringLiteral("trainingSettingsPage"));
    auto* trainingLayout = new QGridLayout(m_trainingPage);
    trainingLayout->setObjectName(QStringLiteral("gridLayout_2"));
    m_training = new TrainingSettingsWidget(m_trainingPage);
    m_training->setObjectName(QStringLiteral("trainingSettingsWidget"));
    trainingLayout->addWidget(m_training, 0, 0);
    m_watch = new WatchWidget;
    m_watch->setObjectName(QStringLiteral("watchPage"));
    m_logo = new LogoWidget;
    m_logo->setObjectName(QStringLiteral("logoPage"));

    m_tabs->addTab(m_general, QString());
    m_tabs->addTab(m_trainingPage, QString());
    m_tabs->addTab(m_watch, QString());
    m_tabs->addTab(m_logo, QString());
    retranslateUi();
    m_tabs->setCurrentIndex(0);
}

void DeviceSettingsWidget::setGeneralSettingsVisible(bool visible) {
    setPageVisible(m_general, tr("General"), visible);
}

void DeviceSettingsWidget::setTrainingSettingsVisible(bool visible) {
    setPageVisible(m_trainingPage, tr("Training settings"), visible);
}

void DeviceSettingsWidget::setPageVisible(QWidget* page, const QString& text, bool visible) {
    // A removed page stays a child of the tab widget's stack, so showing it
    // again brings it back with what it held.
    const int at = m_tabs->indexOf(page);
    // Insertion is at 0: with Training settings, Watch and Logo present, showing General puts it
    // before all three. A call that asks for the present state does nothing, so a page never gets
    // a second tab.
    if (visible && at < 0)
        m_tabs->insertTab(0, page, text);
    else if (!visible && at >= 0)
        m_tabs->removeTab(at);
}

void DeviceSettingsWidget::retranslateUi() {
    const auto name = [this](QWidget* page, const QString& text) {
        const int at = m_tabs->indexOf(page);
        // A page that is taken out has index -1 and is skipped; it gets its translated title when
        // it is inserted again.
        if (at >= 0)
            m_tabs->setTabText(at, text);
    };
    name(m_general, tr("General"));
    name(m_trainingPage, tr("Training settings"));
    name(m_watch, tr("Watch"));
    name(m_logo, tr("Logo"));
}

void DeviceSettingsWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
