/*
 * Builds the settings window, with a menu on the left, stacked pages on the right and a state line
 * with Save and Cancel below them, and drives it on orders from outside. Clicks on the menu and
 * the buttons only leave as signals; the page shown and the row marked change through changeWidget
 * and changeTab. The isSupported calls hide menu entries or switch parts inside the pages.
 * setupProgressValue turns one number into the state picture and the locking of the controls. Menu
 * rows and stack indexes are cast straight to ConfigTab and ConfigPage, so their order must match
 * those enums.
 */
#include "corvid/settings/window/configwidget.h"

#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/sportzones/sportzoneswidgettable.h"
#include "corvid/settings/system/systemsettingswidget.h"
#include "corvid/settings/training/trainingdatawidget.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/settings/user/usersettingswidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/restyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// In the order of the menu rows 0 to 5; the seventh row has no icon.
const char* const kConfigWidgetMenuIcons[] = {
    ":/res/menu_item_icon_sports.png",          ":/res/menu_item_icon_user_settings.png",
    ":/res/menu_item_icon_device_settings.png", ":/res/menu_item_icon_equipment.png",
    ":/res/menu_item_icon_sport_zones.png",     ":/res/menu_item_icon_training_data.png",
};

// An empty page that holds a place in the stack, so that the pages after it keep their indexes. It
// has no parent until the stack takes it over.
QWidget* configWidgetPlainPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

ConfigWidget::ConfigWidget(QWidget* parent) : QWidget(parent) {
    setupUi();
    // Comes after setupUi, which creates the label it is given, and before setupProgressValue,
    // which uses the movie at once.
    m_movie = new CorvidMovie(QStringLiteral(":/images/corvid_loading.gif"), QByteArray(), m_stateImage);
    m_progressWidget->hide();
    m_stateMessage->clear();
    // Starts idle: no state picture or message, and the controls unlocked.
    setupProgressValue(-1.0);
    setupButtonState(Controller::None, Controller::None);
    connect(m_save, SIGNAL(clicked()), this, SIGNAL(buttonClickedSave()));
    connect(m_cancel, SIGNAL(clicked()), this, SIGNAL(buttonClickedCancel()));
    // Connected only after setupUi has chosen the first page, so that this choice is not reported
    // as widgetChanged.
    connect(m_pages, &QStackedWidget::currentChanged, this, &ConfigWidget::on_contentPageWidget_currentChanged);
    connect(m_navigation, &QListWidget::clicked, this, &ConfigWidget::on_navigationPanel_clicked);
}

ConfigWidget::~ConfigWidget() = default;

void ConfigWidget::setupUi() {
    setObjectName(QStringLiteral("ConfigWidget"));
    // The host frame's background picture lies behind this widget: the
    // style sheet's own background has to cover it, and a plain QWidget
    // subclass paints a style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    resize(662, 531);
    setMaximumSize(662, 531);
    auto* horizontal = new QHBoxLayout(this);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(0);

    auto* menu = new QWidget(this);
    menu->setObjectName(QStringLiteral("widgetMenu"));
    auto* menuLayout = new QVBoxLayout(menu);
    menuLayout->setObjectName(QStringLiteral("menuLayout"));
    auto* unit = new QWidget(menu);
    unit->setObjectName(QStringLiteral("widgetWristUnit"));
    auto* unitLayout = new QVBoxLayout(unit);
    auto* unitInternal = new QWidget(unit);
    unitInternal->setObjectName(QStringLiteral("widgetWristUnitInternal"));
    auto* unitInternalLayout = new QHBoxLayout(unitInternal);
    auto* unitImage = new QLabel(unitInternal);
    unitImage->setObjectName(QStringLiteral("labelWristUnitImage"));
    unitImage->setFixedSize(16, 16);
    unitImage->setAlignment(Qt::AlignCenter);
    m_modelLabel = new QLabel(unitInternal);
    m_modelLabel->setObjectName(QStringLiteral("labelWristUnitModel"));
    m_idLabel = new QLabel(unitInternal);
    m_idLabel->setObjectName(QStringLiteral("labelWristUnitId"));
    m_idLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unitInternalLayout->addWidget(unitImage);
    unitInternalLayout->addWidget(m_modelLabel);
    unitInternalLayout->addWidget(m_idLabel);
    unitLayout->addWidget(unitInternal);
    menuLayout->addWidget(unit);

    m_navigation = new QListWidget(menu);
    m_navigation->setObjectName(QStringLiteral("navigationPanel"));
    QFont navigationFont = m_navigation->font();
    navigationFont.setPointSize(10);
    m_navigation->setFont(navigationFont);
    m_navigation->setFocusPolicy(Qt::NoFocus);
    m_navigation->setFrameShape(QFrame::NoFrame);
    m_navigation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click makes its row current but does not highlight it; the highlight is set by changeTab
    // alone.
    m_navigation->setSelectionMode(QAbstractItemView::NoSelection);
    m_navigation->setIconSize(QSize(16, 16));
    m_navigation->setMinimumHeight(400);
    m_navigation->setMaximumWidth(224);
    // The items stay without text here; retranslateUi fills them in, and counts on there being
    // seven.
    for (int row = 0; row < 7; ++row) {
        auto* item = new QListWidgetItem(m_navigation);
        if (row < 6)
            item->setIcon(QIcon(QString::fromLatin1(kConfigWidgetMenuIcons[row])));
    }
    menuLayout->addWidget(m_navigation);
    horizontal->addWidget(menu);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setMinimumSize(436, 531);
    content->setMaximumSize(16777215, 531);
    content->setStyleSheet(QString());
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(content);
    m_pages->setObjectName(QStringLiteral("contentPageWidget"));
    // Together with the maximum below, this pins the pages to a width of 436.
    m_pages->setMinimumSize(436, 350);
    m_pages->setMaximumWidth(436);

    m_sportsPage = new SportsWidget;
    m_sportsPage->setObjectName(QStringLiteral("sportsPage"));
    m_userPage = new UserSettingsWidget;
    m_userPage->setObjectName(QStringLiteral("userSettingsPage"));
    m_sportZonesPage = new SportZonesWidgetTable;
    m_sportZonesPage->setObjectName(QStringLiteral("sportZonesPage"));
    m_equipmentPage = new EquipmentsWidget;
    m_equipmentPage->setObjectName(QStringLiteral("equipmentPage"));
    m_devicePage = new DeviceSettingsWidget;
    m_devicePage->setObjectName(QStringLiteral("deviceSettingsPage"));
    m_systemPage = new SystemSettingsWidget;
    m_systemPage->setObjectName(QStringLiteral("systemSettingsPage"));
    m_trainingDataPage = new TrainingDataWidget;
    m_trainingDataPage->setObjectName(QStringLiteral("trainingDataPage"));
    // The order fixes the indexes that changeWidget and widgetChanged use: sports 0, user 1, the
    // three plain pages 2 to 4, sport zones 5, equipment 6, device 7, system 8, training data 9. A
    // page put in between shifts the ones after it and needs the same change in ConfigPage.
    m_pages->addWidget(m_sportsPage);
    m_pages->addWidget(m_userPage);
    m_pages->addWidget(configWidgetPlainPage("addSportPage"));
    m_pages->addWidget(configWidgetPlainPage("sportSelectIconPage"));
    m_pages->addWidget(configWidgetPlainPage("sportSelectSettingsPage"));
    m_pages->addWidget(m_sportZonesPage);
    m_pages->addWidget(m_equipmentPage);
    m_pages->addWidget(m_devicePage);
    m_pages->addWidget(m_systemPage);
    m_pages->addWidget(m_trainingDataPage);
    // These pages fill their width (their tab frames and tables have no
    // margins of their own) and the page's right edge is the window's: they
    // keep the gap from it that the menu keeps from the left. The sports
    // page keeps it on each of its levels, the list, the add page and the
    // sport's tabs alike.
    const int edge = menuLayout->contentsMargins().left();
    for (QWidget* page : std::initializer_list<QWidget*>{m_sportsPage, m_equipmentPage, m_devicePage,
                                                         m_trainingDataPage})
        page->setContentsMargins(0, 0, edge, 0);
    m_pages->setCurrentIndex(ConfigPageEquipment);
    contentLayout->addWidget(m_pages);

    m_bottom = new QWidget(content);
    m_bottom->setObjectName(QStringLiteral("widgetBottom"));
    auto* bottomLayout = new QVBoxLayout(m_bottom);
    bottomLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_progressWidget = new QWidget(m_bottom);
    m_progressWidget->setObjectName(QStringLiteral("progressWidget"));
    auto* progressLayout = new QHBoxLayout(m_progressWidget);
    progressLayout->setContentsMargins(12, 0, 24, 12);
    m_labelProgress = new QLabel(m_progressWidget);
    m_labelProgress->setObjectName(QStringLiteral("labelProgress"));
    m_progressBar = new QProgressBar(m_progressWidget);
    m_progressBar->setObjectName(QStringLiteral("progressBarProgress"));
    m_progressBar->setFormat(QStringLiteral("%p%"));
    m_progressBar->setValue(0);
    progressLayout->addWidget(m_labelProgress);
    progressLayout->addWidget(m_progressBar);
    bottomLayout->addWidget(m_progressWidget);

    auto* buttons = new QWidget(m_bottom);
    buttons->setObjectName(QStringLiteral("buttonsWidget"));
    buttons->setMinimumHeight(36);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(12, 0, 24, 12);
    m_stateImage = new QLabel(buttons);
    m_stateImage->setObjectName(QStringLiteral("stateImage"));
    m_stateImage->setFixedSize(25, 25);
    // Fits the still pictures to the 25 x 25 label; setupProgressValue turns it off while the
    // movie runs.
    m_stateImage->setScaledContents(true);
    m_stateImage->setAlignment(Qt::AlignCenter);
    m_stateMessage = new QLabel(buttons);
    m_stateMessage->setObjectName(QStringLiteral("stateMessage"));
    m_buttonsHolder = new QWidget(buttons);
    m_buttonsHolder->setObjectName(QStringLiteral("buttonsWidgetHolder"));
    auto* holderLayout = new QHBoxLayout(m_buttonsHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_save = new QPushButton(m_buttonsHolder);
    m_save->setObjectName(QStringLiteral("pushButtonSave"));
    m_cancel = new QPushButton(m_buttonsHolder);
    m_cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    for (QPushButton* button : {m_save, m_cancel}) {
        button->setMinimumSize(64, 24);
        button->setMaximumHeight(24);
        holderLayout->addWidget(button);
    }
    buttonsLayout->addWidget(m_stateImage);
    buttonsLayout->addWidget(m_stateMessage);
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(m_buttonsHolder);
    bottomLayout->addWidget(buttons);
    contentLayout->addWidget(m_bottom);
    horizontal->addWidget(content);

    // Has to come last, as it writes to the menu items and both buttons.
    retranslateUi();
}

// The texts stand in row order, the same order as the icons and ConfigTab. Safe to run again at
// any time after setupUi, since it only replaces texts.
void ConfigWidget::retranslateUi() {
    const QString entries[] = {tr("Sport Profiles"), tr("User Settings"), tr("Device Settings"),
                               tr("Equipment"),      tr("Sport Zones"),   tr("Training Data"),
                               tr("Application Settings")};
    for (int row = 0; row < 7; ++row)
        m_navigation->item(row)->setText(entries[row]);
    m_save->setText(tr("Save"));
    m_cancel->setText(tr("Cancel"));
}

// Qt sends LanguageChange when a translator is installed or removed, and the texts set by hand
// have to be fetched again then.
void ConfigWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Links both ways: the controller gets this widget as its view. Null only clears the pointer.
void ConfigWidget::setController(ConfigWidgetController* controller) {
    m_controller = controller;
    if (controller)
        controller->setView(this);
}

void ConfigWidget::setDeviceInfo(const QString& modelName, const QString& identifier, bool connected) {
    Q_UNUSED(identifier);
    m_trainingDataPage->setDeviceName(modelName);
    // The export of training data is allowed only while a device is connected.
    m_trainingDataPage->setExportAllowed(connected);
    m_devicePage->generalSettingsWidget()->modelName(modelName);
}

// Treats all rows alike and so overwrites what earlier isSupported calls have set for single
// entries; those calls have to follow this one. The bottom area with the buttons shows and hides
// together with the pages.
void ConfigWidget::setNavigationVisible(bool entriesVisible, bool pagesVisible) {
    for (int row = 0; row < m_navigation->count(); ++row)
        setNavigationItemVisible(row, entriesVisible);
    m_pages->setVisible(pagesVisible);
    m_bottom->setVisible(pagesVisible);
}

void ConfigWidget::setNavigationItemVisible(int row, bool visible) {
    // item() gives null for a row out of range, which is then passed over.
    if (QListWidgetItem* item = m_navigation->item(row))
        item->setHidden(!visible);
}

// Takes the first row that is not hidden: with Sport Profiles hidden and User Settings shown, it
// reports row 1. It emits the same signal as a click and leaves the highlight to changeTab. With
// all rows hidden, nothing is emitted.
void ConfigWidget::switchToFirstTab() {
    for (int row = 0; row < m_navigation->count(); ++row) {
        if (!m_navigation->item(row)->isHidden()) {
            m_navigation->setCurrentRow(row);
            emit tabClicked(static_cast<ConfigTab>(row));
            return;
        }
    }
}

// This and the five methods below hide or show just the menu entry; the page stays in the stack,
// and changeWidget can still show it.
void ConfigWidget::isSupportedSports(bool supported) { setNavigationItemVisible(ConfigTabSports, supported); }
void ConfigWidget::isSupportedUserSettings(bool supported) {
    setNavigationItemVisible(ConfigTabUserSettings, supported);
}
void ConfigWidget::isSupportedDeviceSettings(bool supported) {
    setNavigationItemVisible(ConfigTabDeviceSettings, supported);
}
void ConfigWidget::isSupportedEquipment(bool supported) {
    setNavigationItemVisible(ConfigTabEquipment, supported);
}
void ConfigWidget::isSupportedSportZones(bool supported) {
    setNavigationItemVisible(ConfigTabSportZones, supported);
}
void ConfigWidget::isSupportedTrainingData(bool supported) {
    setNavigationItemVisible(ConfigTabTrainingData, supported);
}

// From here on the flags reach into the pages and leave the menu as it is.
void ConfigWidget::isSupportedSportReminders(bool supported) {
    m_sportsPage->sportEditWidget()->trainingSettingsWidget()->remindersSupported(supported);
}

void ConfigWidget::isSupportedSportDisplaySettings(bool supported) {
    m_sportsPage->sportEditWidget()->setDisplayTabVisible(supported);
}

void ConfigWidget::isSupportedEquipmentDisplaySettings(bool supported) {
    m_equipmentPage->editWidget()->setDisplayVisible(supported);
}

void ConfigWidget::isSupportedDeviceGeneralSettings(bool supported) {
    m_devicePage->setGeneralSettingsVisible(supported);
}

void ConfigWidget::isSupportedDeviceTrainingSettings(bool supported) {
    m_devicePage->setTrainingSettingsVisible(supported);
}

// The setting appears both in a sport's training settings and in the device's, so both are told.
void ConfigWidget::isSupportedPaceLock(bool supported) {
    m_sportsPage->sportEditWidget()->trainingSettingsWidget()->paceLockSupported(supported);
    m_devicePage->trainingSettingsWidget()->paceLockSupported(supported);
}

void ConfigWidget::changeTab(ConfigTab tab) {
    // Keeps the list's own signals quiet while the row is set from code.
    const QSignalBlocker blocker(m_navigation);
    // setCurrentRow highlights a row only in a mode that allows selection. Single selection is
    // therefore on for this one call and off again after it, so that later clicks do not move the
    // highlight.
    m_navigation->setSelectionMode(QAbstractItemView::SingleSelection);
    m_navigation->setCurrentRow(tab);
    m_navigation->setSelectionMode(QAbstractItemView::NoSelection);
}

void ConfigWidget::changeWidget(ConfigPage page) {
    // The page already shown is neither announced nor restyled again.
    if (m_pages->currentIndex() == page)
        return;
    // Emits widgetChanged before it returns, so slots on that signal run ahead of the restyling.
    m_pages->setCurrentIndex(page);
    Tools::restylePage(m_pages->currentWidget());
}

// The two sets are independent: a button can be visible but disabled, and a flag missing from a
// set hides or disables its button. An enabled button still takes no clicks while
// setupProgressVisible has its holder disabled.
void ConfigWidget::setupButtonState(Controller::Buttons visible, Controller::Buttons enabled) {
    m_save->setVisible(visible.testFlag(Controller::Save));
    m_save->setEnabled(enabled.testFlag(Controller::Save));
    m_cancel->setVisible(visible.testFlag(Controller::Cancel));
    m_cancel->setEnabled(enabled.testFlag(Controller::Cancel));
}

// Takes a state code or a share of progress. -1 is idle, -2 shows the done picture, -3 the error
// picture, -5 the exclamation mark with a tool tip, and 0 to 1 runs the animation with the
// controls locked. The codes are compared exactly, so they have to be passed as these whole
// numbers. Any other value, such as -4 or 1.5, stops the animation and clears the tool tip but
// leaves visibility and locking as they were.
void ConfigWidget::setupProgressValue(double value) {
    m_movie->SLOT_stopAnimation();
    m_movie->hideFrames();
    // Takes the movie off the label before the still picture goes on, turns the scaling back on
    // that a running movie had switched off, and unlocks the controls.
    const auto showPicture = [this](const char* path) {
        m_stateImage->setMovie(nullptr);
        m_stateImage->setScaledContents(true);
        m_stateImage->setPixmap(QPixmap(QString::fromLatin1(path)));
        setupProgressVisible(true, true);
    };
    if (value == -1.0) {
        setupProgressVisible(false, true);
    } else if (value == -2.0) {
        showPicture(":/images/done.png");
    } else if (value == -3.0) {
        showPicture(":/images/corvid_error.png");
    } else if (value == -5.0) {
        showPicture(":/images/exclamation.png");
    } else if (value >= 0.0 && value <= 1.0) {
        // Removes the still picture of an earlier state, and shows the movie unscaled.
        m_stateImage->clear();
        m_stateImage->setScaledContents(false);
        if (!m_movie->inFrameMode())
            m_stateImage->setMovie(m_movie);
        m_movie->SLOT_startAnimation();
        setupProgressVisible(true, false);
        // The cast cuts the fraction off: 0.427 shows as 42, and 0.999 as 99.
        m_progressBar->setValue(static_cast<int>(value * 100));
    }
    // Set outside the branches, so that each state other than -5 removes the tip.
    m_stateMessage->setToolTip(
        value == -5.0
            ? tr("Select 'Connect > Start' from your training computer to re-establish connection and click %0.")
                  .arg(tr("Connect"))
            : QString());
}

void ConfigWidget::setupProgressMessage(QString message) { m_stateMessage->setText(message); }

// The first flag shows the state picture and message, the second unlocks the menu, pages and
// buttons. Progress under way uses true and false, so the user can watch but change nothing. Only
// the holder of the buttons is disabled, not the whole row, so the message beside them does not
// grey out.
void ConfigWidget::setupProgressVisible(bool progressVisible, bool widgetsAccessable) {
    m_stateImage->setVisible(progressVisible);
    m_stateMessage->setVisible(progressVisible);
    m_navigation->setEnabled(widgetsAccessable);
    m_pages->setEnabled(widgetsAccessable);
    m_buttonsHolder->setEnabled(widgetsAccessable);
}

// The press has already made the clicked row current, even with selection off, so the index passed
// in is not needed.
void ConfigWidget::on_navigationPanel_clicked(const QModelIndex&) {
    emit tabClicked(static_cast<ConfigTab>(m_navigation->currentRow()));
}

// Also runs for changes made by changeWidget. A slot that answers by asking for the same page
// again ends there, as changeWidget returns early.
void ConfigWidget::on_contentPageWidget_currentChanged(int index) {
    emit widgetChanged(static_cast<ConfigPage>(index));
}
