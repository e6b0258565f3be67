// The settings window over training computers mounted on the device-service
// simulator: the simulator's Finch and Heron, the demo's Plover and Avocet,
// and kit units that report themselves as "Plover" and "Ibis"; the widget's
// own display rules; the loading texts, a failing exchange, rebinding, the
// tab question, saves without a device, closing while a load runs, and
// closing the window as the program hosts it with unsaved changes (by its
// Close or the program's Exit), ticking and exporting exercises, and
// answers that wait for their page's save.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/device/devicesettingscontroller.h"
#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/display/trainingviewwidgetext.h"
#include "corvid/settings/equipment/equipmentcontroller.h"
#include "corvid/settings/training/trainingdatacontroller.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentlistwidget.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/framework/model.h"
#include "corvid/settings/logo/logodata.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/logo/pixmapwidget.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportscontroller.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/sport/trainingviewwidget.h"
#include "corvid/settings/training/trainingdatawidget.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/user/usersettingscontroller.h"
#include "corvid/settings/user/usersettingsdata.h"
#include "corvid/settings/user/usersettingsmodel.h"
#include "corvid/settings/window/configwidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/settings/window/configwidgetmodel.h"
#include "corvid/settings/window/wristunitsettingsframe.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/messagebox.h"
#include "corvid/ui/resources.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/windowheader.h"
#include "tools/orvod-sim/device.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/plover.h"
#include "tools/orvod-sim/ploverdemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPalette>
#include <QPoint>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

namespace O = Orvo;

constexpr std::uint8_t kConfigWindowFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

// What a whole load shows, each text once: the table repeats some.
const QStringList kConfigWindowLoadTexts{
    "Loading monitor info...",     "Loading monitor general settings...", "Loading watch data...",
    "Loading logo data...",        "Loading training settings...",        "Loading user settings...",
    "Loading sport zones data...", "Loading equipment data...",           "Loading sports data...",
    "Loading training data...",    "Loading display settings..."};

bool configWindowWaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The navigation rows shown, as their texts.
QStringList configWindowShownEntries(const ConfigWidget& widget) {
    QStringList shown;
    for (int row = 0; row < widget.navigationPanel()->count(); ++row)
        if (!widget.navigationPanel()->item(row)->isHidden())
            shown << widget.navigationPanel()->item(row)->text();
    return shown;
}

QStringList configWindowTabTexts(const QTabWidget* tabs) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Presses, in each popup frame or question box that shows up, the button
// of the next answer, and keeps the titles and texts asked.
class ConfigWindowAnswers : public QObject {
public:
    explicit ConfigWindowAnswers(QList<QDialogButtonBox::StandardButton> answers) : m_answers(std::move(answers)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(20);
    }
    QStringList titles;
    QStringList texts;
    // Runs after an answer is given, inside the question's loop.
    std::function<void()> afterAnswer;

private:
    void answer() {
        if (m_answers.isEmpty())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<MessageBox*>(widget)) {
                QAbstractButton* button = box->buttons()->button(m_answers.front());
                if (!box->isVisible() || !button)
                    continue;
                m_answers.removeFirst();
                titles << box->header()->titleLabel()->text();
                texts << box->label()->text();
                button->click();
                if (afterAnswer)
                    afterAnswer();
                return;
            }
            auto* dialog = qobject_cast<CorvidDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QAbstractButton* button = dialog->bottomRow()->buttonBox()->button(m_answers.front());
            if (!button)
                continue;
            m_answers.removeFirst();
            titles << dialog->title();
            QStringList said;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                said << label->text();
            texts << said.join(QLatin1Char('|'));
            button->click();
            if (afterAnswer)
                afterAnswer();
            return;
        }
    }
    QList<QDialogButtonBox::StandardButton> m_answers;
    QTimer m_timer;
};

// Counts the style changes each widget of the program is sent.
class ConfigWindowStyleChanges : public QObject {
public:
    ConfigWindowStyleChanges() { qApp->installEventFilter(this); }
    ~ConfigWindowStyleChanges() override { qApp->removeEventFilter(this); }
    int of(const QObject* object) const { return m_changes.value(object); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StyleChange)
            ++m_changes[watched];
        return false;
    }

private:
    QHash<const QObject*, int> m_changes;
};

} // namespace

// What the widget shows for what it is told, without a controller.
TEST(ConfigWidgetDisplay, StartsEmptyOnTheEquipmentPageWithEveryControlInItsPlace) {
    ConfigWidget widget;
    EXPECT_EQ(widget.size(), QSize(662, 531));
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageEquipment);
    EXPECT_EQ(widget.contentPageWidget()->count(), 10);
    const char* names[] = {"sportsPage",          "userSettingsPage",        "addSportPage",
                           "sportSelectIconPage", "sportSelectSettingsPage", "sportZonesPage",
                           "equipmentPage",       "deviceSettingsPage",      "systemSettingsPage",
                           "trainingDataPage"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(widget.contentPageWidget()->widget(i)->objectName(), QString::fromLatin1(names[i]));
    EXPECT_EQ(configWindowShownEntries(widget),
              (QStringList{"Sport Profiles", "User Settings", "Device Settings", "Equipment", "Sport Zones",
                           "Training Data", "Application Settings"}));
    EXPECT_TRUE(widget.saveButton()->isHidden());
    EXPECT_TRUE(widget.cancelButton()->isHidden());
    EXPECT_TRUE(widget.stateImage()->isHidden());
    EXPECT_TRUE(widget.findChild<QWidget*>("progressWidget")->isHidden());
}

// The host frame's picture lies behind the widget: the window's own white
// background covers it, also where a page leaves its ground unpainted.
TEST(ConfigWidgetDisplay, ItsBackgroundCoversThePictureBehindIt) {
    initCorvidResources();
    QWidget host;
    host.setFixedSize(662, 531);
    auto* behind = new QLabel(&host);
    QPixmap red(662, 531);
    red.fill(Qt::red);
    behind->setPixmap(red);
    behind->setGeometry(host.rect());
    auto* widget = new ConfigWidget(&host);
    widget->setStyleSheet(QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
    widget->changeWidget(ConfigPageEquipment);
    const QImage shown = host.grab().toImage();
    for (const QPoint& at : {QPoint(400, 20), QPoint(600, 300), QPoint(5, 5), QPoint(650, 520)})
        EXPECT_EQ(shown.pixelColor(at).name().toStdString(), "#ffffff") << at.x() << "," << at.y();
}

// The device tabs, the training data's table and export button, a bike's
// tabs and a sport's tabs reach across their page to the window's right
// edge: the window keeps the gap there that its menu keeps from the left
// edge.
TEST(ConfigWidgetDisplay, TheWidePagesKeepTheMenusGapFromTheRightEdge) {
    ConfigWidget widget;
    widget.show();
    const int left = widget.navigationPanel()->mapTo(&widget, QPoint(0, 0)).x();
    ASSERT_GT(left, 0);
    const auto rightGap = [&widget](const QWidget* part) {
        return widget.width() - part->mapTo(&widget, QPoint(part->width(), 0)).x();
    };
    widget.changeWidget(ConfigPageDeviceSettings);
    QCoreApplication::processEvents();
    EXPECT_EQ(rightGap(widget.deviceSettingsPage()->tabWidget()), left);
    widget.changeWidget(ConfigPageTrainingData);
    QCoreApplication::processEvents();
    TrainingDataWidget* data = widget.trainingDataPage();
    for (const QWidget* part : {static_cast<QWidget*>(data->table()), static_cast<QWidget*>(data->exportButton())}) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_EQ(rightGap(part), left);
    }
    widget.changeWidget(ConfigPageEquipment);
    widget.equipmentPage()->setCurrentPage(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(rightGap(widget.equipmentPage()->editWidget()), left);
    widget.changeWidget(ConfigPageSports);
    widget.sportsPage()->setCurrentPage(SportsWidget::EditPage);
    QCoreApplication::processEvents();
    EXPECT_EQ(rightGap(widget.sportsPage()->sportEditWidget()->tabWidget()), left);
}

// Each stack of the window restyles the page it brings into view, so that a
// rule selecting on what changed while the page was hidden holds, and
// leaves the widgets of its other pages and of the rest of the program
// alone: restyling the whole program made every switch take seconds.
TEST(ConfigWidgetDisplay, ASwitchRestylesTheShownPageAlone) {
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        std::function<QWidget*(QWidget*)> hidden;  // a page not in view yet
        std::function<QWidget*(QWidget*)> other;   // a page that stays out of view
        std::function<void(QWidget*)> show;        // brings the hidden page into view
    };
    const Case cases[] = {
        {"the settings window", [] { return static_cast<QWidget*>(new ConfigWidget); },
         [](QWidget* w) { return static_cast<ConfigWidget*>(w)->contentPageWidget()->widget(ConfigPageTrainingData); },
         [](QWidget* w) { return static_cast<ConfigWidget*>(w)->contentPageWidget()->widget(ConfigPageUserSettings); },
         [](QWidget* w) { static_cast<ConfigWidget*>(w)->changeWidget(ConfigPageTrainingData); }},
        {"the equipment page", [] { return static_cast<QWidget*>(new EquipmentsWidget); },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<EquipmentsWidget*>(w)->editWidget()); },
         [](QWidget*) { return static_cast<QWidget*>(nullptr); },
         [](QWidget* w) { static_cast<EquipmentsWidget*>(w)->setCurrentPage(1); }},
        {"the sports page", [] { return static_cast<QWidget*>(new SportsWidget); },
         [](QWidget* w) { return static_cast<SportsWidget*>(w)->pages().at(0); },
         [](QWidget* w) { return static_cast<SportsWidget*>(w)->pages().at(2); },
         [](QWidget* w) { static_cast<SportsWidget*>(w)->setCurrentPage(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> window(c.make());
        window->setStyleSheet(QStringLiteral("QLabel#switchMark[marked=\"true\"] { color: rgb(200, 0, 0); }"));
        QWidget* page = c.hidden(window.get());
        auto* mark = new QLabel(QStringLiteral("mark"), page);
        mark->setObjectName(QStringLiteral("switchMark"));
        window->show();
        QLabel elsewhere(QStringLiteral("elsewhere"));
        elsewhere.show();
        QCoreApplication::processEvents();
        ASSERT_FALSE(page->isVisible());
        ConfigWindowStyleChanges changes;
        mark->setProperty("marked", true);
        c.show(window.get());
        ASSERT_TRUE(mark->isVisible());
        EXPECT_EQ(mark->palette().color(mark->foregroundRole()), QColor(200, 0, 0));
        EXPECT_EQ(changes.of(&elsewhere), 0);
        if (QWidget* other = c.other(window.get())) {
            EXPECT_EQ(changes.of(other), 0);
        }
    }
}

// Every page entry but the application settings carries its picture.
TEST(ConfigWidgetDisplay, TheNavigationEntriesShowTheirIcons) {
    initCorvidResources();
    ConfigWidget widget;
    QListWidget* list = widget.navigationPanel();
    for (int row = 0; row < list->count(); ++row) {
        const QIcon icon = list->item(row)->icon();
        if (row == ConfigTabApplicationSettings) {
            EXPECT_TRUE(icon.isNull());
            continue;
        }
        EXPECT_FALSE(icon.pixmap(list->iconSize()).isNull()) << list->item(row)->text().toStdString();
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)}) << list->item(row)->text().toStdString();
    }
}

TEST(ConfigWidgetDisplay, ProgressValuesSetPictureMessageAndAccess) {
    struct Case {
        double value;
        bool pictureShown;
        bool pagesEnabled;
        bool animating;
        int bar;
        bool connectTip;
    };
    const Case cases[] = {
        {-1.0, false, true, false, 0, false}, {-2.0, true, true, false, 0, false},
        {-3.0, true, true, false, 0, false},  {-5.0, true, true, false, 0, true},
        {0.0, true, false, true, 0, false},   {0.379, true, false, true, 37, false},
        {1.0, true, false, true, 100, false},
    };
    for (const Case& c : cases) {
        ConfigWidget widget;
        widget.setupProgressValue(c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(!widget.stateImage()->isHidden(), c.pictureShown);
        EXPECT_EQ(!widget.stateMessage()->isHidden(), c.pictureShown);
        EXPECT_EQ(widget.contentPageWidget()->isEnabled(), c.pagesEnabled);
        EXPECT_EQ(widget.navigationPanel()->isEnabled(), c.pagesEnabled);
        EXPECT_EQ(widget.buttonsHolder()->isEnabled(), c.pagesEnabled);
        EXPECT_EQ(widget.loadingMovie()->isAnimating(), c.animating);
        if (c.animating) {
            EXPECT_EQ(widget.progressBar()->value(), c.bar);
        }
        EXPECT_EQ(widget.stateMessage()->toolTip().contains("click Connect."), c.connectTip);
        if (c.pictureShown && !c.animating) {
            EXPECT_FALSE(widget.stateImage()->pixmap(Qt::ReturnByValue).isNull());
        }
    }

    // Values outside the known ones only stop the animation and clear the
    // tool tip: the picture and the access stay as they were.
    for (double other : {1.5, -4.0}) {
        ConfigWidget widget;
        widget.setupProgressValue(-5.0);
        widget.setupProgressValue(0.5);
        widget.setupProgressValue(other);
        EXPECT_FALSE(widget.loadingMovie()->isAnimating()) << other;
        EXPECT_FALSE(widget.contentPageWidget()->isEnabled()) << other;
        EXPECT_TRUE(widget.stateMessage()->toolTip().isEmpty()) << other;
    }
}

TEST(ConfigWidgetDisplay, ButtonsFollowTheirFlags) {
    struct Case {
        int visible, enabled;
        bool saveShown, saveEnabled, cancelShown, cancelEnabled;
    };
    const Case cases[] = {{3, 1, true, true, true, false},
                          {0, 0, false, false, false, false},
                          {2, 2, false, false, true, true},
                          {1, 3, true, true, false, true}};
    ConfigWidget widget;
    for (const Case& c : cases) {
        widget.setupButtonState(Controller::Buttons(c.visible), Controller::Buttons(c.enabled));
        SCOPED_TRACE(c.visible * 10 + c.enabled);
        EXPECT_EQ(!widget.saveButton()->isHidden(), c.saveShown);
        EXPECT_EQ(widget.saveButton()->isEnabled(), c.saveEnabled);
        EXPECT_EQ(!widget.cancelButton()->isHidden(), c.cancelShown);
        EXPECT_EQ(widget.cancelButton()->isEnabled(), c.cancelEnabled);
    }
}

TEST(ConfigWidgetDisplay, NavigationClicksAndProgrammaticChanges) {
    ConfigWidget widget;
    widget.resize(662, 531);
    widget.show();
    QSignalSpy tabs(&widget, &ConfigWidget::tabClicked);
    QSignalSpy pages(&widget, &ConfigWidget::widgetChanged);

    // A click reports its row; changeTab selects without reporting.
    QListWidget* list = widget.navigationPanel();
    list->setCurrentRow(4);
    emit list->clicked(list->currentIndex());
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.takeFirst().at(0).value<ConfigTab>(), ConfigTabSportZones);
    widget.changeTab(ConfigTabTrainingData);
    EXPECT_EQ(list->currentRow(), 5);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);

    // The page shown already is not shown again.
    widget.changeWidget(ConfigPageEquipment);
    EXPECT_EQ(pages.count(), 0);
    widget.changeWidget(ConfigPageTrainingData);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageTrainingData);

    // The first entry shown becomes current; with none shown nothing does.
    widget.setNavigationItemVisible(0, false);
    widget.setNavigationItemVisible(1, false);
    widget.switchToFirstTab();
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.takeFirst().at(0).value<ConfigTab>(), ConfigTabDeviceSettings);
    widget.setNavigationVisible(false, true);
    widget.switchToFirstTab();
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_FALSE(widget.contentPageWidget()->isHidden());
    widget.setNavigationVisible(true, false);
    EXPECT_TRUE(widget.contentPageWidget()->isHidden());
    EXPECT_TRUE(widget.widgetBottom()->isHidden());
}

// The window bound to units on the simulator.
class ConfigWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        widget.setController(&controller);
        QObject::connect(&controller, &Controller::setupProgressMessage, [this](const QString& text) {
            if (!text.isEmpty() && (messages.isEmpty() || messages.last() != text))
                messages << text;
        });
    }

    // The Finch as unit `session`.
    HRMLocal* mountFinch(std::shared_ptr<orvodsim::FinchDevice> finch = std::make_shared<orvodsim::FinchDevice>(),
                         std::uint8_t session = 1) {
        return service.mountShared(finch, 1, 6, session, {0x0f, session},
                                   finch->attachment(kConfigWindowFinchRelease));
    }
    // The simulator's Heron with one exercise.
    HRMLocal* mountHeron() {
        auto heron = std::make_shared<orvodsim::HeronDevice>();
        heron->setFiles({orvodsim::heronfile::example(1, 0, 130, true)});
        return SettingsTestKit::mountHeron(service, heron);
    }
    HRMLocal* mountKit(std::uint64_t session, SyncKit::KitMonitorType type, const std::string& model) {
        return service.mount(SyncKit::kitMount(session, static_cast<std::uint8_t>(session), type, model,
                                               {0x0d, static_cast<std::uint8_t>(session)}));
    }

    // Binds the handle and waits for the end of its load.
    void bindAndLoad(HRMLocal* handle, const QString& identifier) {
        controller.deviceConnected(handle->monitor(), CorvidGlobals::LinkType::Ferrule, identifier);
        ASSERT_TRUE(configWindowWaitFor([this] { return !controller.isLoading(); }));
        QCoreApplication::processEvents();
    }

    // The window shown in its own look, bound to the unit and loaded.
    void showInItsLook(HRMLocal* unit, const QString& identifier) {
        initCorvidResources();
        ASSERT_NE(unit, nullptr);
        widget.setStyleSheet(QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
        widget.show();
        bindAndLoad(unit, identifier);
    }

    // The window in its own look over the Finch, on its first bike's
    // Display tab.
    void openFinchBikeDisplay(DisplayWidget** display) {
        ASSERT_NO_FATAL_FAILURE(showInItsLook(mountFinch(), "F1"));
        ASSERT_NO_FATAL_FAILURE(showBikeDisplay(widget, controller, display));
    }
    // Brings the first bike's Display tab of a window loaded over the Finch
    // into view.
    static void showBikeDisplay(ConfigWidget& window, ConfigWidgetController& windowController,
                                DisplayWidget** display) {
        windowController.changeTabsController(ConfigTabEquipment);
        EquipmentsWidget* page = window.equipmentPage();
        ASSERT_FALSE(page->listWidget()->items().isEmpty());
        page->listWidget()->items().at(0)->pushButton()->click();
        page->editWidget()->setCurrentIndex(1);
        *display = page->editWidget()->displayPage();
        ASSERT_TRUE((*display)->isVisible());
    }
    // Adds views through the add cell, as a person would, up to `views`.
    static void addViews(DisplayWidget* display, int views) {
        for (int i = 0; i < views; ++i) {
            TrainingViewWidgetExt* cell = display->editors().at(i);
            if (cell->statesWidget()->currentIndex() == 1 && !cell->isHidden())
                cell->addButton()->click();
        }
    }

    SyncKit::Service service;
    ConfigWidget widget;
    ConfigWidgetController controller;
    QStringList messages;
};

TEST_F(ConfigWindow, EachModelShowsItsOwnEntriesAndTabs) {
    HRMLocal* finch = mountFinch();
    ASSERT_NE(finch, nullptr);
    bindAndLoad(finch, "F1");
    EXPECT_TRUE(controller.isLoaded());
    EXPECT_EQ(configWindowShownEntries(widget),
              (QStringList{"User Settings", "Device Settings", "Equipment", "Training Data"}));
    EXPECT_EQ(configWindowTabTexts(widget.deviceSettingsPage()->tabWidget()),
              (QStringList{"Training settings", "Watch", "Logo"}));
    EXPECT_EQ(configWindowTabTexts(widget.equipmentPage()->editWidget()), (QStringList{"General", "Display"}));
    // The first entry shown is current.
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.userSettingsController()));
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageUserSettings);
    EXPECT_TRUE(widget.contentPageWidget()->isEnabled());
    const auto* identity = qobject_cast<const ConfigWidgetData*>(controller.configModel()->data());
    EXPECT_EQ(identity->model, "Finch");
    EXPECT_EQ(identity->identifier, "F1");

    // A model the feature table does not know shows nothing at all.
    ConfigWidget ibisWidget;
    ConfigWidgetController ibisController;
    ibisWidget.setController(&ibisController);
    HRMLocal* ibis = mountKit(3, SyncKit::KitIbis, "Ibis");
    ASSERT_NE(ibis, nullptr);
    ibisController.deviceConnected(ibis->monitor(), CorvidGlobals::LinkType::Ferrule, "I1");
    ASSERT_TRUE(configWindowWaitFor([&] { return !ibisController.isLoading(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(configWindowShownEntries(ibisWidget).isEmpty());
    // No page change: the sport list that binding the widget put in front stays.
    EXPECT_EQ(ibisController.currentController(), static_cast<Controller*>(ibisController.sportsController()));
}

// The bike display tab in the window's own look, over the Finch: the add
// cell shows its picture, and a click where it shows adds a view; the
// delete corner of a view shows its cross.
TEST_F(ConfigWindow, TheBikeDisplayTabsAddCellShowsAndAClickOnItAddsAView) {
    DisplayWidget* display = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFinchBikeDisplay(&display));
    const auto views = [this] {
        const auto* data = qobject_cast<const DisplayData*>(controller.displayModel()->data());
        return data && data->hasCurrent() ? data->bikes.at(data->currentIndex).views.size() : -1;
    };
    const int before = views();
    ASSERT_GE(before, 1);
    ASSERT_LT(before, display->editors().size());
    TrainingViewWidgetExt* cell = display->editors().at(before);
    ASSERT_TRUE(cell->isVisible());
    ASSERT_EQ(cell->statesWidget()->currentIndex(), 1);

    QPushButton* add = cell->addButton();
    ASSERT_TRUE(add->isVisible());
    EXPECT_EQ(add->size(), QSize(80, 80));
    // The caption stands whole below the picture, inside the cell.
    const QRect caption(cell->addLabel()->mapTo(cell, QPoint()), cell->addLabel()->size());
    EXPECT_TRUE(cell->rect().contains(caption)) << caption.y() << "+" << caption.height();
    EXPECT_GE(caption.height(), cell->addLabel()->sizeHint().height());
    EXPECT_GE(caption.top(), add->mapTo(cell, QPoint()).y() + add->height());
    // The plus's red stroke crosses the middle of the picture.
    const QImage addPicture = add->grab().toImage();
    EXPECT_EQ(addPicture.pixelColor(addPicture.rect().center()).name().toStdString(), "#bc2222");

    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, add->rect().center());
    EXPECT_EQ(views(), before + 1);
    EXPECT_EQ(cell->statesWidget()->currentIndex(), 0);
    EXPECT_TRUE(widget.saveButton()->isEnabled());
    // The added view can go again: its delete corner is the grey cross.
    QPushButton* remove = cell->deleteButton();
    ASSERT_TRUE(remove->isVisible());
    EXPECT_EQ(remove->size(), QSize(16, 16));
    const QImage removePicture = remove->grab().toImage();
    EXPECT_EQ(removePicture.pixelColor(removePicture.rect().center()).name().toStdString(), "#8c8c8c");
    QTest::mouseClick(remove, Qt::LeftButton, Qt::NoModifier, remove->rect().center());
    EXPECT_EQ(views(), before);
}

// The bike display tab inside the window, over the Finch: the tab fits the
// window's page, the text and picture stand clear of the views, and the
// rows in sight show each of their cells whole while the others are wholly
// scrolled away.
TEST_F(ConfigWindow, TheBikeDisplayTabShowsItsCellsWholeInsideTheWindow) {
    DisplayWidget* display = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFinchBikeDisplay(&display));
    auto* area = display->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_NE(area, nullptr);
    const auto placeIn = [](const QWidget* child, const QWidget* ancestor) {
        return QRect(child->mapTo(ancestor, QPoint()), child->size());
    };
    struct Case {
        int views;
        int row;  // the first row in sight
    };
    const Case cases[] = {{2, 0}, {7, 0}, {7, 1}};
    // The unit's picture keeps its place whether or not the scroll bar is
    // shown (two views: hidden; seven: shown).
    const auto* picture = display->findChild<QWidget*>(QStringLiteral("watchLayout"));
    ASSERT_NE(picture, nullptr);
    QCoreApplication::processEvents();
    const QRect picturePlace = placeIn(picture, display);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.views << " views from row " << c.row);
        addViews(display, c.views);
        QCoreApplication::processEvents();
        display->verticalScrollBar()->setValue(c.row);
        QCoreApplication::processEvents();
        ASSERT_TRUE(display->editors().at(c.views - 1)->isVisible());
        ASSERT_EQ(display->editors().at(c.views)->statesWidget()->currentIndex(), 1);

        EXPECT_TRUE(widget.rect().contains(placeIn(display, &widget)));
        EXPECT_TRUE(display->rect().contains(placeIn(area->viewport(), display)));
        EXPECT_EQ(display->verticalScrollBar()->isVisible(), c.views >= 6);
        if (display->verticalScrollBar()->isVisible()) {
            EXPECT_TRUE(display->rect().contains(placeIn(display->verticalScrollBar(), display)));
        }
        EXPECT_EQ(placeIn(picture, display), picturePlace);
        for (const char* name : {"labelText", "labelRows", "watchLayout"}) {
            const auto* part = display->findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(part, nullptr) << name;
            EXPECT_TRUE(display->rect().contains(placeIn(part, display))) << name;
            EXPECT_FALSE(placeIn(part, display).intersects(placeIn(area->viewport(), display))) << name;
        }
        // Views and the add cell: the two rows from `row` whole in sight.
        for (int i = 0; i <= c.views; ++i) {
            const QRect cell = placeIn(display->editors().at(i), area->viewport());
            if (i / 3 >= c.row && i / 3 < c.row + 2)
                EXPECT_TRUE(area->viewport()->rect().contains(cell)) << "cell " << i;
            else
                EXPECT_FALSE(area->viewport()->rect().intersects(cell)) << "cell " << i;
        }
    }
}

// A view's delete corner shows the sheet's grey cross at rest and its red
// one while the pointer is on it or it is pressed; nothing is drawn over
// them.
TEST_F(ConfigWindow, TheBikeDisplayTabsDeleteCornerTurnsRedWhenPointedAtOrPressed) {
    DisplayWidget* display = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFinchBikeDisplay(&display));
    TrainingViewWidgetExt* cell = nullptr;
    for (TrainingViewWidgetExt* editor : display->editors()) {
        if (editor->isVisible() && editor->statesWidget()->currentIndex() == 1) {
            editor->addButton()->click();
            cell = editor;
            break;
        }
    }
    ASSERT_NE(cell, nullptr);
    QCoreApplication::processEvents();
    QPushButton* remove = cell->deleteButton();
    ASSERT_TRUE(remove->isVisible());
    const auto middle = [remove] {
        const QImage picture = remove->grab().toImage();
        return picture.pixelColor(picture.rect().center()).name().toStdString();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* colour;
    };
    const Step steps[] = {
        {"at rest", [this] { QTest::mouseMove(&widget, QPoint(1, 1)); }, "#8c8c8c"},
        {"pointed at", [remove] { QTest::mouseMove(remove, remove->rect().center()); }, "#bc2222"},
        {"left", [this] { QTest::mouseMove(&widget, QPoint(1, 1)); }, "#8c8c8c"},
        {"pressed", [remove] { remove->setDown(true); }, "#bc2222"},
        {"let go", [remove] { remove->setDown(false); }, "#8c8c8c"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(middle(), step.colour);
    }
}

// The Heron's sport display tab inside the window: the tab fits the
// window's page, the text, the row numbers and the unit's picture stand in
// a band above the six views, and each view's cell is whole, apart from the
// others, its drop-downs inside it.
TEST_F(ConfigWindow, TheSportDisplayTabShowsItsCellsWholeInsideTheWindow) {
    ASSERT_NO_FATAL_FAILURE(showInItsLook(mountHeron(), "H1"));
    controller.changeTabsController(ConfigTabSports);
    SportsWidget* page = widget.sportsPage();
    const QList<CustomPushButton*> sports = page->sportListWidget()->shownButtons();
    ASSERT_FALSE(sports.isEmpty());
    sports.at(0)->click();
    ASSERT_EQ(page->currentPage(), int(SportsWidget::EditPage));
    DisplaySettingsWidget* display = page->sportEditWidget()->displaySettingsWidget();
    QTabWidget* tabs = page->sportEditWidget()->tabWidget();
    ASSERT_GE(tabs->indexOf(display->parentWidget()), 0);
    tabs->setCurrentWidget(display->parentWidget());
    QCoreApplication::processEvents();
    ASSERT_TRUE(display->isVisible());

    const auto placeIn = [](const QWidget* child, const QWidget* ancestor) {
        return QRect(child->mapTo(ancestor, QPoint()), child->size());
    };
    // Inside the window and within the tab's page.
    EXPECT_TRUE(widget.rect().contains(placeIn(display, &widget)));
    EXPECT_TRUE(tabs->currentWidget()->rect().contains(placeIn(display, tabs->currentWidget())));
    const auto* picture = display->findChild<PixmapWidget*>(QStringLiteral("watchLayout"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(108, 118));
    QList<QRect> cells;
    for (TrainingViewWidget* editor : display->editors()) {
        ASSERT_TRUE(editor->isVisible()) << editor->objectName().toStdString();
        cells << placeIn(editor, display);
    }
    for (int i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        EXPECT_TRUE(display->rect().contains(cells.at(i)));
        // Three abreast, row by row.
        EXPECT_EQ(cells.at(i).top(), cells.at(i / 3 * 3).top());
        EXPECT_EQ(cells.at(i).left(), cells.at(i % 3).left());
        for (int j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE(cells.at(i).intersects(cells.at(j))) << "and cell " << j;
        const TrainingViewWidget* editor = display->editors().at(i);
        for (const QComboBox* combo : editor->comboBoxes())
            EXPECT_TRUE(editor->rect().contains(placeIn(combo, editor))) << combo->objectName().toStdString();
    }
    EXPECT_LT(cells.at(0).top(), cells.at(3).top());
    for (const char* name : {"labelText", "labelRows", "watchLayout"}) {
        SCOPED_TRACE(name);
        const auto* part = display->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(part, nullptr);
        const QRect place = placeIn(part, display);
        EXPECT_TRUE(display->rect().contains(place));
        EXPECT_LT(place.bottom(), cells.at(0).top());
    }
    // The text is whole: as high as its lines at its width.
    const auto* text = display->findChild<QLabel*>(QStringLiteral("labelText"));
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GE(text->width(), 160);
}

// The entries as the identity settles them, before the other pages load,
// stay once every model has loaded; the training data page lists the unit's
// exercise.
TEST_F(ConfigWindow, AHeronLoadsItsSportsUserDeviceAndTrainingPages) {
    HRMLocal* heron = mountHeron();
    ASSERT_NE(heron, nullptr);
    QStringList entries;
    QStringList tabs;
    QObject::connect(&widget, &ConfigWidget::tabClicked, [&] {
        if (!entries.isEmpty())
            return;
        entries = configWindowShownEntries(widget);
        tabs = configWindowTabTexts(widget.deviceSettingsPage()->tabWidget());
    });
    SettingsLogWatch log;
    bindAndLoad(heron, "H1");
    const QStringList heronEntries{"Sport Profiles", "User Settings", "Device Settings", "Training Data"};
    const QStringList heronTabs{"General", "Watch", "Logo"};
    EXPECT_EQ(entries, heronEntries);
    EXPECT_EQ(tabs, heronTabs);
    EXPECT_TRUE(controller.isLoaded()) << log.added().toStdString();
    EXPECT_FALSE(log.added().contains("Loading failed")) << log.added().toStdString();
    EXPECT_EQ(messages, kConfigWindowLoadTexts);
    EXPECT_EQ(configWindowShownEntries(widget), heronEntries);
    EXPECT_EQ(configWindowTabTexts(widget.deviceSettingsPage()->tabWidget()), heronTabs);
    // The sport list is the first page shown.
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.sportsController()));
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageSports);
    EXPECT_TRUE(widget.contentPageWidget()->isEnabled());
    const auto* identity = qobject_cast<const ConfigWidgetData*>(controller.configModel()->data());
    EXPECT_EQ(identity->model, "Heron");

    controller.changeTabsController(ConfigTabTrainingData);
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageTrainingData);
    const QTableWidget* exercises = widget.trainingDataPage()->table();
    ASSERT_EQ(exercises->rowCount(), 1);
    EXPECT_EQ(exercises->item(0, 1)->text(), "Swim");
}

// The demo's Plover and Avocet (the Avocet reports itself as a Plover) load
// every model: the entries the identity settles stay, and nothing is reset.
TEST_F(ConfigWindow, ThePloverAndTheAvocetLoadEveryModel) {
    struct Unit {
        const char* name;
        std::uint8_t release; // the lowest BCD digits: 71203 the last Plover
        std::uint64_t session;
    };
    const QStringList ploverEntries{"Sport Profiles", "User Settings", "Device Settings", "Training Data"};
    for (const Unit& unit : {Unit{"Plover", 0x03, 6}, Unit{"Avocet", 0x04, 7}}) {
        SCOPED_TRACE(unit.name);
        orvodsim::Mount mount;
        mount.identification = {0x00, 0x00, unit.release, 0x12, 0x07, 0x00, 0x02};
        std::shared_ptr<orvodsim::Device> device = orvodsim::ploverDemo(mount);
        auto* plover = dynamic_cast<orvodsim::PloverDevice*>(device.get());
        ASSERT_NE(plover, nullptr);
        HRMLocal* handle = service.mountShared(device, 2, 10, unit.session,
                                               {0x0d, static_cast<std::uint8_t>(unit.session)},
                                               mount.identification);
        ASSERT_NE(handle, nullptr);
        ConfigWidget ploverWidget;
        ConfigWidgetController ploverController;
        ploverWidget.setController(&ploverController);
        SettingsLogWatch log;
        ploverController.deviceConnected(handle->monitor(), CorvidGlobals::LinkType::Ferrule, unit.name);
        ASSERT_TRUE(configWindowWaitFor([&] { return !ploverController.isLoading(); }));
        QCoreApplication::processEvents();
        std::string asked;
        for (const orvodsim::Logged& request : plover->log())
            asked += std::to_string(request.code) + ' ';
        EXPECT_TRUE(ploverController.isLoaded()) << log.added().toStdString() << "\nasked: " << asked;
        EXPECT_FALSE(log.added().contains("Loading failed")) << log.added().toStdString();
        EXPECT_EQ(configWindowShownEntries(ploverWidget), ploverEntries);
        EXPECT_EQ(configWindowTabTexts(ploverWidget.deviceSettingsPage()->tabWidget()),
                  (QStringList{"General", "Watch", "Logo"}));
        const auto* identity = qobject_cast<const ConfigWidgetData*>(ploverController.configModel()->data());
        EXPECT_EQ(identity->model, "Plover");
        // The power-on logo the unit keeps as the Egret does.
        const auto* logo =
            qobject_cast<const LogoData*>(ploverController.deviceSettingsController()->logoModel()->data());
        ASSERT_NE(logo, nullptr);
        EXPECT_TRUE(logo->logoPresent);
        EXPECT_EQ(ploverController.currentController(),
                  static_cast<Controller*>(ploverController.sportsController()));
        // The demo's two exercises are listed.
        ploverController.changeTabsController(ConfigTabTrainingData);
        EXPECT_EQ(ploverWidget.trainingDataPage()->table()->rowCount(), 2);
    }
}

TEST_F(ConfigWindow, LoadingTextsComeInTheTableOrder) {
    HRMLocal* finch = mountFinch();
    ASSERT_NE(finch, nullptr);
    QSignalSpy values(&controller, &Controller::setupProgressValue);
    bindAndLoad(finch, "F1");
    EXPECT_EQ(messages, kConfigWindowLoadTexts);
    // Thirteen steps, then the progress is hidden.
    QList<double> seen;
    for (const QList<QVariant>& v : values)
        seen << v.at(0).toDouble();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), -1.0);
    EXPECT_TRUE(seen.contains(1.0 / 13.0));
    EXPECT_TRUE(seen.contains(1.0));
    // "Application Settings" stays hidden for good.
    EXPECT_TRUE(widget.navigationPanel()->item(ConfigTabApplicationSettings)->isHidden());
}

TEST_F(ConfigWindow, AnEmptyModelNameShowsEveryEntryButApplicationSettings) {
    HRMLocal* unnamed = mountKit(4, SyncKit::KitIbis, "");
    ASSERT_NE(unnamed, nullptr);
    bindAndLoad(unnamed, "U1");
    EXPECT_TRUE(controller.isLoaded());
    EXPECT_EQ(configWindowShownEntries(widget),
              (QStringList{"Sport Profiles", "User Settings", "Device Settings", "Equipment", "Sport Zones",
                           "Training Data"}));
    EXPECT_EQ(configWindowTabTexts(widget.deviceSettingsPage()->tabWidget()),
              (QStringList{"General", "Training settings", "Watch", "Logo"}));
}

TEST_F(ConfigWindow, AFailingExchangeResetsEveryModelAndTheNextBindingReloads) {
    HRMLocal* plover = mountKit(5, SyncKit::KitIbis, "Plover");
    ASSERT_NE(plover, nullptr);
    auto* product = dynamic_cast<SyncKit::ProductFeature*>(plover->monitor());
    ASSERT_NE(product, nullptr);
    product->failRead_ = [] { throw O::Connection::Offline(); };
    SettingsLogWatch log;
    bindAndLoad(plover, "P1");
    EXPECT_FALSE(controller.isLoaded());
    EXPECT_TRUE(log.added().contains("[TC] Loading failed. Resetting all models.")) << log.added().toStdString();
    EXPECT_TRUE(configWindowShownEntries(widget).isEmpty());
    EXPECT_FALSE(widget.contentPageWidget()->isHidden());
    EXPECT_TRUE(qobject_cast<const ConfigWidgetData*>(controller.configModel()->data())->model.isEmpty());
    EXPECT_TRUE(controller.userSettingsModel()->isFirstLoad());
    // The device is still bound: no connection-lost question.
    EXPECT_FALSE(controller.hasNoDevice());

    // Bound again after it went, the same unit loads again.
    product->failRead_ = nullptr;
    controller.deviceDisconnected(plover->monitor());
    messages.clear();
    SettingsLogWatch again;
    bindAndLoad(plover, "P1");
    EXPECT_TRUE(controller.isLoaded()) << again.added().toStdString();
    EXPECT_EQ(messages.value(0), "Loading monitor info...");
    EXPECT_EQ(configWindowShownEntries(widget),
              (QStringList{"Sport Profiles", "User Settings", "Device Settings", "Training Data"}));
}

TEST_F(ConfigWindow, RebindingTheSameUnitAfterAGoodLoadDoesNotReload) {
    HRMLocal* finch = mountFinch();
    ASSERT_NE(finch, nullptr);
    bindAndLoad(finch, "F1");
    ASSERT_TRUE(controller.isLoaded());
    // The same monitor again: nothing.
    messages.clear();
    controller.deviceConnected(finch->monitor(), CorvidGlobals::LinkType::Ferrule, "F1");
    EXPECT_FALSE(controller.isLoading());
    // Offline and online again, or gone and back with the same identifier:
    // bound again without a load.
    controller.deviceOffline();
    EXPECT_TRUE(controller.hasNoDevice());
    controller.deviceOnline();
    EXPECT_FALSE(controller.hasNoDevice());
    EXPECT_FALSE(controller.isLoading());
    controller.deviceDisconnected(finch->monitor());
    EXPECT_TRUE(controller.hasNoDevice());
    controller.deviceConnected(finch->monitor(), CorvidGlobals::LinkType::Ferrule, "F1");
    EXPECT_FALSE(controller.isLoading());
    EXPECT_TRUE(messages.isEmpty());
    // Another identifier loads.
    controller.deviceDisconnected(finch->monitor());
    bindAndLoad(finch, "F2");
    EXPECT_EQ(messages.value(0), "Loading monitor info...");
}

TEST_F(ConfigWindow, LeavingAModifiedPageAsksAndFollowsEachAnswer) {
    auto device = std::make_shared<orvodsim::FinchDevice>();
    HRMLocal* finch = mountFinch(device);
    ASSERT_NE(finch, nullptr);
    bindAndLoad(finch, "F1");
    ASSERT_EQ(controller.currentController(), static_cast<Controller*>(controller.userSettingsController()));
    QStringList asked;
    int answer = QDialogButtonBox::Cancel;
    controller.setLeaveQuestion([&](QWidget*, const QString& title, const QString& text) {
        asked << title + "|" + text;
        return answer;
    });
    // Changes the user's weight on the page's model.
    const auto modify = [this] {
        auto data = *qobject_cast<const UserSettingsData*>(controller.userSettingsModel()->data());
        data.hrMax.value += data.hrMax.value > data.hrMax.lower ? -1 : 1;
        controller.userSettingsModel()->setData(&data);
        ASSERT_TRUE(controller.userSettingsController()->isModified());
    };
    modify();

    // Cancel stays.
    controller.changeTabsController(ConfigTabTrainingData);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Save changes|Do you want to save settings while leaving this tab?\n"
                        "Click Yes to save or No to discard changes.\n"
                        "Click Cancel to continue editing this tab.");
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.userSettingsController()));

    // No reverts and moves.
    answer = QDialogButtonBox::No;
    controller.changeTabsController(ConfigTabTrainingData);
    EXPECT_FALSE(controller.userSettingsController()->isModified());
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.trainingDataController()));
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageTrainingData);
    EXPECT_EQ(widget.navigationPanel()->currentRow(), ConfigTabTrainingData);

    // Yes saves; the move waits for the end of the save.
    controller.changeTabsController(ConfigTabUserSettings);
    modify();
    answer = QDialogButtonBox::Yes;
    controller.changeTabsController(ConfigTabDeviceSettings);
    EXPECT_TRUE(controller.isTabChangePending());
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.userSettingsController()));
    ASSERT_TRUE(configWindowWaitFor([this] { return !controller.isTabChangePending(); }));
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.deviceSettingsController()));
    EXPECT_FALSE(controller.userSettingsController()->isModified());

    // A failed save keeps the user on the page with its message and
    // forgets the move: the page's own Save later moves nothing.
    controller.changeTabsController(ConfigTabUserSettings);
    modify();
    controller.setLeaveQuestion([](QWidget*, const QString&, const QString&) { return int(QDialogButtonBox::Yes); });
    device->failRequest(1);
    controller.changeTabsController(ConfigTabEquipment);
    ASSERT_TRUE(configWindowWaitFor([this] { return widget.stateMessage()->text() == "Failed to save settings"; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.isTabChangePending());
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.userSettingsController()));
    EXPECT_TRUE(controller.userSettingsController()->isModified());
    widget.saveButton()->click();
    ASSERT_TRUE(configWindowWaitFor([this] { return widget.stateMessage()->text() == "Settings saved"; }));
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(controller.currentController(), static_cast<Controller*>(controller.userSettingsController()));
    EXPECT_FALSE(controller.userSettingsController()->isModified());
}

TEST_F(ConfigWindow, SavingWithoutADevice) {
    HRMLocal* finch = mountFinch();
    ASSERT_NE(finch, nullptr);
    bindAndLoad(finch, "F1");
    QSignalSpy reconnect(&controller, &ConfigWidgetController::tryToReestablishConnection);
    QSignalSpy saves(&controller, &Controller::buttonClickedSave);
    QSignalSpy cancels(&controller, &Controller::buttonClickedCancel);
    controller.deviceDisconnected(finch->monitor());

    // The unit's transfer unit is still there: reconnect, save once back.
    controller.channelConnected(CorvidGlobals::LinkType::Ferrule);
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot");
    EXPECT_EQ(reconnect.count(), 1);
    EXPECT_TRUE(controller.isSavePending());
    EXPECT_EQ(widget.stateMessage()->text(), "Re-establishing connection...");
    EXPECT_EQ(saves.count(), 0);
    controller.deviceConnected(finch->monitor(), CorvidGlobals::LinkType::Ferrule, "F1");
    EXPECT_FALSE(controller.isSavePending());
    EXPECT_EQ(saves.count(), 1);
    EXPECT_FALSE(controller.isLoading());

    // No transfer unit: Retry asks again, Discard reverts the page.
    controller.deviceDisconnected(finch->monitor());
    controller.channelDisconnected(CorvidGlobals::LinkType::Ferrule);
    ConfigWindowAnswers answers({QDialogButtonBox::Retry, QDialogButtonBox::Cancel});
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot");
    EXPECT_EQ(answers.titles, (QStringList{"Connect data transfer unit", "Connect data transfer unit"}));
    EXPECT_TRUE(answers.texts.value(0).contains("Click Discard to discard changes.")) << answers.texts.value(0).toStdString();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_EQ(reconnect.count(), 1);
}

TEST_F(ConfigWindow, TheConnectionLostQuestion) {
    HRMLocal* finch = mountFinch();
    ASSERT_NE(finch, nullptr);
    bindAndLoad(finch, "F1");
    QSignalSpy reconnect(&controller, &ConfigWidgetController::tryToReestablishConnection);
    QSignalSpy cancels(&controller, &Controller::buttonClickedCancel);
    QSignalSpy ready(&controller, &Controller::readyForClosing);
    controller.deviceOffline();
    {
        // After a good load: Discard reverts; the offline text asks for
        // the watch mode.
        ConfigWindowAnswers answers({QDialogButtonBox::Cancel});
        controller.reEstablishingConnnectionFailed();
        ASSERT_EQ(answers.titles, QStringList{"Connection to the wrist unit lost"});
        EXPECT_TRUE(answers.texts[0].contains("Set your training computer to watch mode to continue saving."));
        EXPECT_TRUE(answers.texts[0].contains("connection to training computer was lost"));
        EXPECT_EQ(cancels.count(), 1);
    }
    {
        ConfigWindowAnswers answers({QDialogButtonBox::Retry});
        controller.reEstablishingConnnectionFailed();
        EXPECT_EQ(reconnect.count(), 1);
        EXPECT_EQ(widget.stateMessage()->text(), "Re-establishing connection...");
    }
    EXPECT_EQ(ready.count(), 0);
}

TEST_F(ConfigWindow, AFailedLoadWithoutDeviceRepeatsTheQuestionUntilClosed) {
    HRMLocal* plover = mountKit(6, SyncKit::KitIbis, "Plover");
    ASSERT_NE(plover, nullptr);
    auto* product = dynamic_cast<SyncKit::ProductFeature*>(plover->monitor());
    product->failRead_ = [] { throw O::Connection::Offline(); };
    QSignalSpy reconnect(&controller, &ConfigWidgetController::tryToReestablishConnection);
    QSignalSpy ready(&controller, &Controller::readyForClosing);
    ConfigWindowAnswers answers({QDialogButtonBox::Retry, QDialogButtonBox::Retry, QDialogButtonBox::Cancel});
    controller.deviceConnected(plover->monitor(), CorvidGlobals::LinkType::Ferrule, "P1");
    controller.deviceOffline();
    ASSERT_TRUE(configWindowWaitFor([&] { return ready.count() == 1; }));
    EXPECT_EQ(answers.titles.size(), 3);
    EXPECT_TRUE(answers.texts.value(0).contains("Set your training computer to watch mode"));
    EXPECT_FALSE(answers.texts.value(0).contains("Discard"));
    EXPECT_EQ(reconnect.count(), 2);
    EXPECT_EQ(widget.stateMessage()->text(), "Connection to the training computer was lost.");
    EXPECT_TRUE(controller.isClosing());
}

TEST_F(ConfigWindow, ClosingWhileLoadingWaitsForTheLoader) {
    HRMLocal* heron = mountHeron();
    ASSERT_NE(heron, nullptr);
    service.sim().inject({orvodsim::Fault::Kind::Delay, std::chrono::milliseconds(300)});
    QSignalSpy ready(&controller, &Controller::readyForClosing);
    controller.deviceConnected(heron->monitor(), CorvidGlobals::LinkType::Ferrule, "H1");
    ASSERT_TRUE(controller.isLoading());
    EXPECT_FALSE(controller.closeApplication());
    EXPECT_EQ(ready.count(), 0);
    ASSERT_TRUE(configWindowWaitFor([&] { return ready.count() == 1; }));
    EXPECT_FALSE(controller.isLoading());
    EXPECT_FALSE(controller.isLoaded());
    // The models were let go: a fresh binding would load them again.
    EXPECT_TRUE(controller.userSettingsModel()->isFirstLoad());
}

namespace {

using ConfigWindowGate = orvodsim::GatedDevice;

} // namespace

// A click on another entry while the window still loads is not taken, and
// the window says why: the entries are disabled and the state picture and
// message tell that it loads.
TEST_F(ConfigWindow, AClickWhileLoadingShowsThatTheWindowLoads) {
    auto gate = std::make_shared<ConfigWindowGate>(std::make_shared<orvodsim::FinchDevice>());
    HRMLocal* finch =
        service.mountShared(gate, 1, 6, 1, {0x0f, 0x01}, orvodsim::FinchDevice().attachment(kConfigWindowFinchRelease));
    ASSERT_NE(finch, nullptr);
    widget.show();
    gate->setOpen(false);
    controller.deviceConnected(finch->monitor(), CorvidGlobals::LinkType::Ferrule, "F1");
    // The identity has come: the Finch's entries show.
    ASSERT_TRUE(configWindowWaitFor([this] { return configWindowShownEntries(widget).contains("Equipment"); }));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QListWidget* navigation = widget.navigationPanel();
    const QRect equipment = navigation->visualItemRect(navigation->item(ConfigTabEquipment));
    QTest::mouseClick(navigation->viewport(), Qt::LeftButton, Qt::NoModifier, equipment.center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.isLoading());
    EXPECT_FALSE(navigation->isEnabled());
    EXPECT_FALSE(widget.contentPageWidget()->isEnabled());
    EXPECT_NE(widget.contentPageWidget()->currentIndex(), ConfigPageEquipment);
    EXPECT_TRUE(widget.stateImage()->isVisible());
    EXPECT_TRUE(widget.stateMessage()->isVisible());
    EXPECT_TRUE(widget.stateMessage()->text().startsWith("Loading ")) << widget.stateMessage()->text().toStdString();
    // The turning picture shows whole inside the state picture's place.
    bool turning = false;
    for (QLabel* frame : widget.stateImage()->findChildren<QLabel*>()) {
        if (!frame->isVisible())
            continue;
        turning = true;
        EXPECT_TRUE(widget.stateImage()->rect().contains(frame->geometry())) << frame->width();
    }
    EXPECT_TRUE(turning || widget.stateImage()->movie());
    // Once loaded, the same click is taken.
    gate->setOpen(true);
    ASSERT_TRUE(configWindowWaitFor([this] { return !controller.isLoading(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(navigation->isEnabled());
    QTest::mouseClick(navigation->viewport(), Qt::LeftButton, Qt::NoModifier, equipment.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.contentPageWidget()->currentIndex(), ConfigPageEquipment);
}

// The window as the program shows it: the host frame inside the popup frame
// the program opens for it, closed through that frame's Close button, its
// header's close button or the window system, with what the unit holds
// read back afterwards.
class ConfigWindowClosing : public ConfigWindow {
protected:
    enum class Closer { CloseButton, HeaderButton, WindowSystem };

    // Opens the window over the unit, with a transfer unit of that link
    // type connected.
    void open(HRMLocal* unit, CorvidGlobals::LinkType::Type transferUnit = CorvidGlobals::LinkType::Ferrule) {
        ASSERT_NE(unit, nullptr);
        initCorvidResources();
        dialog.reset(createWristUnitSettingsDialog());
        frame = new WristUnitSettingsFrame(unit, transferUnit, dialog.get());
        dialog->setContent(frame);
        closed = std::make_unique<QSignalSpy>(dialog.get(), &CorvidDialog::SIGNAL_closed);
        dialog->show();
        ASSERT_TRUE(configWindowWaitFor([this] { return !frame->controller()->isLoading(); }));
        QCoreApplication::processEvents();
        ASSERT_TRUE(frame->controller()->isLoaded());
    }
    // Presses the closer; the window system's close arrives as the
    // platform sends it.
    void close(Closer closer) {
        switch (closer) {
        case Closer::CloseButton:
            dialog->bottomRow()->buttonBox()->button(QDialogButtonBox::Close)->click();
            break;
        case Closer::HeaderButton:
            dialog->header()->closeButton()->click();
            break;
        case Closer::WindowSystem:
            ASSERT_NE(dialog->windowHandle(), nullptr);
            dialog->windowHandle()->close();
            break;
        }
    }
    // Waits until the window closed, or, when it is to stay, until what
    // its closing posted has run.
    bool closesAfter(bool expected) {
        if (expected)
            return configWindowWaitFor([this] { return closed->count() == 1; }) && !dialog->isVisible();
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return closed->count() != 0 || !dialog->isVisible();
    }
    // The Finch's first bike's views, as the unit holds them.
    static int unitViews(HRMLocal* finch) {
        DisplayModel fresh;
        fresh.setMonitor(finch->monitor());
        if (fresh.load() != 0)
            return -1;
        const auto* data = qobject_cast<const DisplayData*>(fresh.data());
        return data->bikes.isEmpty() ? -1 : data->bikes.at(0).views.size();
    }
    int windowViews() const {
        const auto* data = qobject_cast<const DisplayData*>(frame->controller()->displayModel()->data());
        return data->bikes.at(0).views.size();
    }
    // Clicks a navigation entry, as a person does.
    void clickEntry(ConfigTab tab) {
        QListWidget* list = frame->configWidget()->navigationPanel();
        const QRect row = list->visualItemRect(list->item(tab));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    }
    Controller* current() const { return frame->controller()->currentController(); }
    // The Finch's rider's maximum heart rate, as the unit holds it.
    static int unitHrMax(HRMLocal* finch) {
        UserSettingsModel fresh;
        fresh.setMonitor(finch->monitor());
        if (fresh.load() != 0)
            return -1;
        return qobject_cast<const UserSettingsData*>(fresh.data())->hrMax.value;
    }
    // Another maximum heart rate on the user settings page; the new value.
    int changeHrMax() {
        UserSettingsModel* model = frame->controller()->userSettingsModel();
        auto data = *qobject_cast<const UserSettingsData*>(model->data());
        data.hrMax.value += data.hrMax.value > data.hrMax.lower ? -1 : 1;
        model->setData(&data);
        return data.hrMax.value;
    }

    std::unique_ptr<CorvidDialog> dialog;
    WristUnitSettingsFrame* frame = nullptr;
    std::unique_ptr<QSignalSpy> closed;
};

// Views added on the Finch's bike Display tab, then the window closed: the
// question comes first, speaking of the window being closed (not of a tab
// being left), with the same three answers; each answer leaves the unit and
// the window as it says.
TEST_F(ConfigWindowClosing, UnsavedBikeViewsAreAskedAboutAndEachAnswerHolds) {
    const QString leave = "Do you want to save settings before closing this window?\n"
                          "Click Yes to save or No to discard changes.\n"
                          "Click Cancel to keep this window open and continue editing.";
    struct Case {
        const char* what;
        Closer closer;
        QDialogButtonBox::StandardButton answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"Yes on Close saves, then closes", Closer::CloseButton, QDialogButtonBox::Yes, true, true},
        {"No on the header's button closes without writing", Closer::HeaderButton, QDialogButtonBox::No, true,
         false},
        {"Cancel on Close keeps the window and its changes", Closer::CloseButton, QDialogButtonBox::Cancel, false,
         false},
        {"the window system's close asks the same", Closer::WindowSystem, QDialogButtonBox::No, true, false},
    };
    std::uint8_t session = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HRMLocal* finch = mountFinch(std::make_shared<orvodsim::FinchDevice>(), session++);
        ASSERT_NO_FATAL_FAILURE(open(finch));
        const int before = unitViews(finch);
        ASSERT_GE(before, 1);
        ASSERT_LT(before, 7);
        DisplayWidget* display = nullptr;
        ASSERT_NO_FATAL_FAILURE(showBikeDisplay(*frame->configWidget(), *frame->controller(), &display));
        addViews(display, 7);
        ASSERT_EQ(windowViews(), 7);
        ASSERT_TRUE(frame->configWidget()->saveButton()->isEnabled());

        ConfigWindowAnswers answers({c.answer});
        ASSERT_NO_FATAL_FAILURE(close(c.closer));
        ASSERT_TRUE(configWindowWaitFor([&answers] { return answers.titles.size() == 1; }));
        EXPECT_EQ(answers.titles, QStringList{"Save changes"});
        EXPECT_EQ(answers.texts.value(0), leave);
        EXPECT_EQ(closesAfter(c.closes), c.closes);
        EXPECT_EQ(unitViews(finch), c.written ? 7 : before);
        if (!c.closes) {
            // As it was: the bike's tab with the added views, still to save.
            EXPECT_TRUE(display->isVisible());
            EXPECT_EQ(windowViews(), 7);
            EXPECT_TRUE(frame->controller()->currentController()->isModified());
            EXPECT_TRUE(frame->configWidget()->saveButton()->isEnabled());
        }
        dialog.reset();
    }
}

// A sport opened in the window offers what the model keeps in its sports:
// the Heron's its training views (shown) and its reminder with the unit of
// its value; the Egret keeps neither, so its sports have no Display tab and
// no reminder, rather than an empty page and a value without a unit.
TEST_F(ConfigWindowClosing, ASportOffersTheViewsAndReminderItsModelKeeps) {
    struct Case {
        const char* what;
        bool heron;
    };
    for (const Case& c : {Case{"Heron", true}, Case{"Egret", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open(c.heron ? mountHeron()
                                             : SettingsTestKit::mountEgret(
                                                   service, std::make_shared<orvodsim::EgretDevice>())));
        SportsWidget* page = frame->configWidget()->sportsPage();
        ASSERT_FALSE(page->sportListWidget()->shownButtons().isEmpty());
        page->sportListWidget()->shownButtons().at(0)->click();
        ASSERT_EQ(page->currentPage(), SportsWidget::EditPage);
        SportEditWidget* edit = page->sportEditWidget();
        QWidget* displayTab = edit->displaySettingsWidget()->parentWidget();
        EXPECT_EQ(edit->tabWidget()->indexOf(displayTab) >= 0, c.heron);
        EXPECT_EQ(edit->tabWidget()->count(), c.heron ? 3 : 2);
        if (c.heron) {
            edit->tabWidget()->setCurrentWidget(displayTab);
            QCoreApplication::processEvents();
            int shownViews = 0;
            for (TrainingViewWidget* view : edit->displaySettingsWidget()->editors())
                shownViews += view->isVisible() ? 1 : 0;
            EXPECT_GT(shownViews, 0);
        }
        edit->tabWidget()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        auto* reminder = edit->findChild<QGroupBox*>(QStringLiteral("groupBoxReminder"));
        ASSERT_NE(reminder, nullptr);
        EXPECT_EQ(reminder->isVisible(), c.heron);
        if (c.heron) {
            auto* units = reminder->findChild<QComboBox*>();
            ASSERT_NE(units, nullptr);
            EXPECT_FALSE(units->currentText().isEmpty());
        }
        frame->configWidget()->cancelButton()->click();
        dialog.reset();
    }
}

// A view ticked on a Heron sport's Display tab, saved by Yes on Close.
TEST_F(ConfigWindowClosing, YesOnCloseWritesAHeronSportsTickedView) {
    ASSERT_NO_FATAL_FAILURE(open(mountHeron()));
    SportsWidget* page = frame->configWidget()->sportsPage();
    ASSERT_EQ(frame->controller()->currentController(),
              static_cast<Controller*>(frame->controller()->sportsController()));
    ASSERT_FALSE(page->sportListWidget()->shownButtons().isEmpty());
    page->sportListWidget()->shownButtons().at(0)->click();
    ASSERT_EQ(page->currentPage(), 1);
    SportEditWidget* edit = page->sportEditWidget();
    edit->tabWidget()->setCurrentWidget(edit->displaySettingsWidget()->parentWidget());
    // The first view the person can switch.
    int view = -1;
    for (int i = 0; i < edit->displaySettingsWidget()->editors().size() && view < 0; ++i) {
        QCheckBox* box = edit->displaySettingsWidget()->editors().at(i)->enabledCheckBox();
        if (box->isVisible() && box->isEnabled())
            view = i;
    }
    ASSERT_GE(view, 0);
    QCheckBox* box = edit->displaySettingsWidget()->editors().at(view)->enabledCheckBox();
    const bool ticked = !box->isChecked();
    box->click();
    ASSERT_TRUE(frame->controller()->currentController()->isModified());

    ConfigWindowAnswers answers({QDialogButtonBox::Yes});
    close(Closer::CloseButton);
    EXPECT_EQ(answers.titles, QStringList{"Save changes"});
    EXPECT_TRUE(closesAfter(true));

    SportListModel fresh;
    fresh.setMonitor(frame->hrm()->monitor());
    ASSERT_EQ(fresh.load(), 0);
    const auto* sports = qobject_cast<const SportListData*>(fresh.data());
    ASSERT_FALSE(sports->profiles.isEmpty());
    ASSERT_GT(sports->profiles.at(0).displaySettings.views.size(), view);
    EXPECT_EQ(sports->profiles.at(0).displaySettings.views.at(view).enabled, ticked);
}

// Yes whose save fails keeps the window open with the page's message and
// the changes; a later Close asks again, and No then closes without a
// second write.
TEST_F(ConfigWindowClosing, AFailedSaveOnYesKeepsTheWindowOpen) {
    auto device = std::make_shared<orvodsim::FinchDevice>();
    HRMLocal* finch = mountFinch(device);
    ASSERT_NO_FATAL_FAILURE(open(finch));
    const int before = unitViews(finch);
    DisplayWidget* display = nullptr;
    ASSERT_NO_FATAL_FAILURE(showBikeDisplay(*frame->configWidget(), *frame->controller(), &display));
    addViews(display, 7);
    ASSERT_EQ(windowViews(), 7);

    device->failRequest(1);
    {
        ConfigWindowAnswers answers({QDialogButtonBox::Yes});
        close(Closer::CloseButton);
        ASSERT_EQ(answers.titles.size(), 1);
    }
    ConfigWidget* window = frame->configWidget();
    ASSERT_TRUE(configWindowWaitFor([window] { return window->stateMessage()->text() == "Failed to save equipment"; }));
    EXPECT_FALSE(closesAfter(false));
    EXPECT_FALSE(frame->controller()->isClosePending());
    EXPECT_TRUE(window->stateMessage()->isVisible());
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(windowViews(), 7);
    EXPECT_TRUE(window->saveButton()->isEnabled());
    EXPECT_EQ(unitViews(finch), before);

    const std::size_t requests = device->log().size();
    ConfigWindowAnswers answers({QDialogButtonBox::No});
    close(Closer::HeaderButton);
    EXPECT_EQ(answers.titles, QStringList{"Save changes"});
    EXPECT_TRUE(closesAfter(true));
    EXPECT_EQ(device->log().size(), requests);
    EXPECT_EQ(unitViews(finch), before);
}

// Nothing changed, or the changes undone by the page's Cancel: Close closes
// at once, without a question.
TEST_F(ConfigWindowClosing, WithNothingToSaveCloseAsksNothing) {
    for (bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "changes undone" : "nothing changed");
        HRMLocal* finch = mountFinch(std::make_shared<orvodsim::FinchDevice>(), undone ? 31 : 30);
        ASSERT_NO_FATAL_FAILURE(open(finch));
        if (undone) {
            DisplayWidget* display = nullptr;
            ASSERT_NO_FATAL_FAILURE(showBikeDisplay(*frame->configWidget(), *frame->controller(), &display));
            addViews(display, 7);
            frame->configWidget()->cancelButton()->click();
        }
        ConfigWindowAnswers answers({QDialogButtonBox::Yes});
        close(Closer::CloseButton);
        EXPECT_TRUE(closesAfter(true));
        EXPECT_TRUE(answers.titles.isEmpty());
        dialog.reset();
    }
}

// Close while the page's own Save writes: no question, whose No would
// revert the models being written; the window waits, disabled, for the
// write to end and closes, and the unit holds what was saved.
TEST_F(ConfigWindowClosing, CloseDuringThePagesSaveAsksNothingAndWaitsForIt) {
    auto gate = std::make_shared<ConfigWindowGate>(std::make_shared<orvodsim::FinchDevice>());
    HRMLocal* finch =
        service.mountShared(gate, 1, 6, 40, {0x0f, 40}, orvodsim::FinchDevice().attachment(kConfigWindowFinchRelease));
    ASSERT_NO_FATAL_FAILURE(open(finch));
    DisplayWidget* display = nullptr;
    ASSERT_NO_FATAL_FAILURE(showBikeDisplay(*frame->configWidget(), *frame->controller(), &display));
    addViews(display, 7);

    gate->setOpen(false);
    frame->configWidget()->saveButton()->click();
    ASSERT_TRUE(configWindowWaitFor([&gate] { return gate->holding(); }));
    ConfigWindowAnswers answers({QDialogButtonBox::No});
    close(Closer::CloseButton);
    EXPECT_FALSE(closesAfter(false));
    EXPECT_FALSE(dialog->isEnabled());
    // The program goes on: the page's own message stays.
    const QString said = frame->configWidget()->stateMessage()->text();
    EXPECT_TRUE(said.startsWith("Saving ") && !said.contains("exits")) << said.toStdString();
    gate->setOpen(true);
    EXPECT_TRUE(closesAfter(true));
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_EQ(unitViews(finch), 7);
}

// Yes on Close after the unit went: without its transfer unit the window
// asks for it, and Discard closes without writing; with the transfer unit
// there the save waits for the unit to come back, and Close meanwhile asks
// again, where No closes without writing.
TEST_F(ConfigWindowClosing, YesAfterTheUnitWentWaitsForItOrIsAnsweredAgain) {
    struct Case {
        const char* what;
        CorvidGlobals::LinkType::Type transferUnit;
        QList<QDialogButtonBox::StandardButton> answers;
        QStringList asked;
        bool closesAtOnce;
    };
    const Case cases[] = {
        {"no transfer unit", CorvidGlobals::LinkType::Ferrule, {QDialogButtonBox::Yes, QDialogButtonBox::Cancel},
         {"Save changes", "Connect data transfer unit"}, true},
        {"the unit's transfer unit connected", CorvidGlobals::LinkType::Grommet, {QDialogButtonBox::Yes},
         {"Save changes"}, false},
    };
    std::uint8_t session = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HRMLocal* finch = mountFinch(std::make_shared<orvodsim::FinchDevice>(), session++);
        ASSERT_NO_FATAL_FAILURE(open(finch, c.transferUnit));
        const int before = unitViews(finch);
        DisplayWidget* display = nullptr;
        ASSERT_NO_FATAL_FAILURE(showBikeDisplay(*frame->configWidget(), *frame->controller(), &display));
        addViews(display, 7);
        frame->SLOT_disconnected(finch);
        ASSERT_TRUE(frame->controller()->hasNoDevice());

        ConfigWindowAnswers answers(c.answers);
        close(Closer::CloseButton);
        EXPECT_EQ(answers.titles, c.asked);
        EXPECT_EQ(closesAfter(c.closesAtOnce), c.closesAtOnce);
        if (!c.closesAtOnce) {
            EXPECT_EQ(frame->configWidget()->stateMessage()->text(), "Re-establishing connection...");
            EXPECT_TRUE(frame->controller()->isClosePending());
            ConfigWindowAnswers again({QDialogButtonBox::No});
            close(Closer::HeaderButton);
            EXPECT_EQ(again.titles, QStringList{"Save changes"});
            EXPECT_TRUE(closesAfter(true));
        }
        EXPECT_EQ(unitViews(finch), before);
        dialog.reset();
    }
}

// Ticked rows and an export are no settings: Save and Cancel stay off, and
// neither the page list nor Close asks anything; the export moves nothing.
TEST_F(ConfigWindowClosing, TickingAndExportingLeaveNothingToSaveOrToAsk) {
    ASSERT_NO_FATAL_FAILURE(open(mountHeron()));
    ConfigWidgetController* windowController = frame->controller();
    ConfigWidget* window = frame->configWidget();
    Controller* training = windowController->trainingDataController();
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    windowController->trainingDataController()->setFolderChooser(
        [&target](QWidget*, const QString&, const QString&) { return target.path(); });
    // Would answer any question; none may come.
    ConfigWindowAnswers answers({QDialogButtonBox::Yes, QDialogButtonBox::Yes, QDialogButtonBox::Yes});

    clickEntry(ConfigTabTrainingData);
    ASSERT_EQ(current(), training);
    TrainingDataWidget* page = window->trainingDataPage();
    ASSERT_GT(page->table()->rowCount(), 0);
    QTest::mouseClick(page->toggleButton(), Qt::LeftButton);
    ASSERT_EQ(page->toggleButton()->text(), "Clear all");
    EXPECT_FALSE(training->isModified());
    EXPECT_FALSE(window->saveButton()->isEnabled());
    EXPECT_FALSE(window->cancelButton()->isEnabled());

    // Away by the page list and back: no question, the marks still there.
    clickEntry(ConfigTabUserSettings);
    EXPECT_EQ(current(), static_cast<Controller*>(windowController->userSettingsController()));
    clickEntry(ConfigTabTrainingData);
    ASSERT_EQ(current(), training);
    EXPECT_EQ(page->toggleButton()->text(), "Clear all");

    ASSERT_TRUE(page->exportButton()->isEnabled());
    QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(configWindowWaitFor([&] {
        return window->stateMessage()->text() == "Training data exported" &&
               !windowController->trainingDataController()->runningExport();
    }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QDir(target.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(current(), training);
    EXPECT_FALSE(window->saveButton()->isEnabled());

    close(Closer::CloseButton);
    EXPECT_TRUE(closesAfter(true));
    EXPECT_TRUE(answers.titles.isEmpty()) << answers.titles.join('|').toStdString();
}

// Yes on leaving a changed page, by Close or by the page list: the window
// closes, or the page changes, once that page's save has ended, on the
// page that saves at once (Training Data's erase-old option) as on the one
// that saves in a thread (User Settings).
TEST_F(ConfigWindowClosing, YesMovesOnOnceThatPagesSaveHasEnded) {
    const auto eraseOld = [] { return AppSettings::get(QStringLiteral("trainingData"), QStringLiteral("eraseOldTraining")); };
    struct Case {
        const char* what;
        ConfigTab page;
        bool byClose;
        ConfigTab to;
    };
    const Case cases[] = {
        {"Training Data, Close", ConfigTabTrainingData, true, ConfigTabTrainingData},
        {"Training Data, page list", ConfigTabTrainingData, false, ConfigTabUserSettings},
        {"User Settings, Close", ConfigTabUserSettings, true, ConfigTabUserSettings},
        {"User Settings, page list", ConfigTabUserSettings, false, ConfigTabTrainingData},
    };
    std::uint8_t session = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::removeKey(QStringLiteral("trainingData"), QStringLiteral("eraseOldTraining"));
        HRMLocal* finch = mountFinch(std::make_shared<orvodsim::FinchDevice>(), session++);
        ASSERT_NO_FATAL_FAILURE(open(finch));
        clickEntry(c.page);
        Controller* page = current();
        ASSERT_EQ(page, frame->controller()->tabController(c.page));
        int hrMax = -1;
        if (c.page == ConfigTabTrainingData)
            frame->configWidget()->trainingDataPage()->eraseOldCheckBox()->click();
        else
            hrMax = changeHrMax();
        ASSERT_TRUE(page->isModified());

        ConfigWindowAnswers answers({QDialogButtonBox::Yes});
        if (c.byClose)
            close(Closer::CloseButton);
        else
            clickEntry(c.to);
        ASSERT_TRUE(configWindowWaitFor([&answers] { return answers.titles.size() == 1; }));
        EXPECT_EQ(closesAfter(c.byClose), c.byClose);
        if (!c.byClose) {
            ASSERT_TRUE(configWindowWaitFor([&] { return current() != page; }));
            EXPECT_EQ(current(), frame->controller()->tabController(c.to));
            EXPECT_FALSE(frame->controller()->isTabChangePending());
        }
        EXPECT_FALSE(page->isModified());
        if (c.page == ConfigTabTrainingData) {
            EXPECT_EQ(eraseOld(), "true");
        } else {
            EXPECT_EQ(unitHrMax(finch), hrMax);
        }
        dialog.reset();
    }
    AppSettings::removeKey(QStringLiteral("trainingData"), QStringLiteral("eraseOldTraining"));
}

// A Yes whose save failed is over: the window stays with the message, and
// the page's own successful Save afterwards neither closes the window nor
// carries out an earlier page change.
TEST_F(ConfigWindowClosing, AFailedSavesAnswerDoesNotOutliveIt) {
    auto device = std::make_shared<orvodsim::FinchDevice>();
    HRMLocal* finch = mountFinch(device, 70);
    ASSERT_NO_FATAL_FAILURE(open(finch));
    ConfigWidget* window = frame->configWidget();
    Controller* user = frame->controller()->userSettingsController();
    clickEntry(ConfigTabUserSettings);
    ASSERT_EQ(current(), user);
    for (bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "Close" : "page list");
        const int before = unitHrMax(finch);
        changeHrMax();
        device->failRequest(1);
        {
            ConfigWindowAnswers answers({QDialogButtonBox::Yes});
            if (byClose)
                close(Closer::CloseButton);
            else
                clickEntry(ConfigTabEquipment);
            ASSERT_TRUE(configWindowWaitFor([window] { return window->stateMessage()->text() == "Failed to save settings"; }));
            EXPECT_EQ(answers.titles.size(), 1);
        }
        EXPECT_FALSE(closesAfter(false));
        EXPECT_FALSE(frame->controller()->isClosePending());
        EXPECT_FALSE(frame->controller()->isTabChangePending());
        EXPECT_EQ(current(), user);
        EXPECT_EQ(unitHrMax(finch), before);

        window->saveButton()->click();
        ASSERT_TRUE(configWindowWaitFor([window] { return window->stateMessage()->text() == "Settings saved"; }));
        EXPECT_FALSE(closesAfter(false));
        EXPECT_EQ(current(), user);
        EXPECT_FALSE(user->isModified());
    }
}

// The program's Exit closes the window as its Close does, and tells
// whether it closes, but its question says that the program ends with each
// answer but Cancel: Cancel keeps the window and its changes, No closes
// without writing, Yes closes once written; a Yes whose save fails keeps
// the window, says that the close will not come, and its message no longer
// speaks of the program ending. Close's own question stays the window's.
TEST_F(ConfigWindowClosing, AnExitRequestIsAnsweredAsCloseIs) {
    const QString exitQuestion =
        "Do you want to save settings before Corvid exits?\n"
        "Click Yes to save them and then exit Corvid, or No to exit Corvid without saving them.\n"
        "Click Cancel to keep Corvid and this window open and continue editing.";
    struct Case {
        const char* what;
        QDialogButtonBox::StandardButton answer;
        bool fails;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"Cancel", QDialogButtonBox::Cancel, false, false, false},
        {"No", QDialogButtonBox::No, false, true, false},
        {"Yes", QDialogButtonBox::Yes, false, true, true},
        {"Yes, the save fails", QDialogButtonBox::Yes, true, false, false},
    };
    std::uint8_t session = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = std::make_shared<orvodsim::FinchDevice>();
        HRMLocal* finch = mountFinch(device, session++);
        ASSERT_NO_FATAL_FAILURE(open(finch));
        clickEntry(ConfigTabUserSettings);
        const int before = unitHrMax(finch);
        const int changed = changeHrMax();
        if (c.fails)
            device->failRequest(1);
        QSignalSpy abandoned(frame, &WristUnitSettingsFrame::SIGNAL_closeAbandoned);
        ConfigWindowAnswers answers({c.answer});
        const bool closing = frame->requestExit();
        EXPECT_EQ(answers.titles, QStringList{"Save changes"});
        EXPECT_EQ(answers.texts, QStringList{exitQuestion});
        EXPECT_EQ(closing, c.answer != QDialogButtonBox::Cancel);
        if (c.fails) {
            ASSERT_TRUE(configWindowWaitFor([&abandoned] { return abandoned.count() == 1; }));
            EXPECT_EQ(frame->configWidget()->stateMessage()->text(), "Failed to save settings");
            EXPECT_FALSE(frame->controller()->isExiting());
        }
        EXPECT_EQ(closesAfter(c.closes), c.closes);
        EXPECT_EQ(abandoned.count(), c.fails ? 1 : 0);
        EXPECT_EQ(unitHrMax(finch), c.written ? changed : before);
        if (!c.closes) {
            EXPECT_TRUE(frame->controller()->userSettingsController()->isModified());
            // The window's own Close asks its own question again.
            ConfigWindowAnswers again({QDialogButtonBox::Cancel});
            EXPECT_FALSE(frame->requestClose());
            ASSERT_EQ(again.texts.size(), 1);
            EXPECT_TRUE(again.texts.at(0).startsWith("Do you want to save settings before closing this window?"))
                << again.texts.at(0).toStdString();
        }
        dialog.reset();
    }
}

// Yes on Exit whose save is slow: while the unit takes it, the window says
// that it saves and that the program ends after that; the window then
// closes and the unit holds what was saved.
TEST_F(ConfigWindowClosing, ASlowSaveForAnExitSaysThatTheProgramEndsAfterIt) {
    auto gate = std::make_shared<ConfigWindowGate>(std::make_shared<orvodsim::FinchDevice>());
    HRMLocal* finch = service.mountShared(gate, 1, 6, 95, {0x0f, 95},
                                          orvodsim::FinchDevice().attachment(kConfigWindowFinchRelease));
    ASSERT_NO_FATAL_FAILURE(open(finch));
    clickEntry(ConfigTabUserSettings);
    const int changed = changeHrMax();
    gate->setOpen(false);
    ConfigWindowAnswers answers({QDialogButtonBox::Yes});
    EXPECT_TRUE(frame->requestExit());
    ASSERT_EQ(answers.titles, QStringList{"Save changes"});
    ASSERT_TRUE(configWindowWaitFor([&gate] { return gate->holding(); }));
    ConfigWidget* window = frame->configWidget();
    ASSERT_TRUE(configWindowWaitFor([window] { return window->stateMessage()->isVisible(); }));
    EXPECT_EQ(window->stateMessage()->text(), "Saving, then Corvid exits...");
    EXPECT_TRUE(window->stateMessage()->isVisible());
    EXPECT_FALSE(window->navigationPanel()->isEnabled());
    EXPECT_TRUE(frame->controller()->isClosePending());
    EXPECT_FALSE(closesAfter(false));
    gate->setOpen(true);
    EXPECT_TRUE(closesAfter(true));
    EXPECT_EQ(unitHrMax(finch), changed);
}

// Exit while the page's Save writes: no question; the window waits for the
// write to end, saying that the program ends then, and closes, and the
// unit holds what was written.
TEST_F(ConfigWindowClosing, AnExitDuringAWriteWaitsForIt) {
    auto gate = std::make_shared<ConfigWindowGate>(std::make_shared<orvodsim::FinchDevice>());
    HRMLocal* finch =
        service.mountShared(gate, 1, 6, 90, {0x0f, 90}, orvodsim::FinchDevice().attachment(kConfigWindowFinchRelease));
    ASSERT_NO_FATAL_FAILURE(open(finch));
    clickEntry(ConfigTabUserSettings);
    const int changed = changeHrMax();
    gate->setOpen(false);
    frame->configWidget()->saveButton()->click();
    ASSERT_TRUE(configWindowWaitFor([&gate] { return gate->holding(); }));
    QCoreApplication::processEvents();
    ConfigWindowAnswers answers({QDialogButtonBox::No});
    EXPECT_TRUE(frame->requestExit());
    EXPECT_FALSE(closesAfter(false));
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_EQ(frame->configWidget()->stateMessage()->text(), "Saving, then Corvid exits...");
    gate->setOpen(true);
    EXPECT_TRUE(closesAfter(true));
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_EQ(unitHrMax(finch), changed);
}

// Save pressed, and another page picked from the page list before the
// save's first progress has disabled the list: no question (whose No would
// revert the models the commit writes); the page changes once the save has
// ended, and the unit and the window hold what was saved.
TEST_F(ConfigWindowClosing, APageChangeAtTheStartOfACommitWaitsForIt) {
    auto gate = std::make_shared<ConfigWindowGate>(std::make_shared<orvodsim::FinchDevice>());
    HRMLocal* finch = service.mountShared(gate, 1, 6, 96, {0x0f, 96},
                                          orvodsim::FinchDevice().attachment(kConfigWindowFinchRelease));
    ASSERT_NO_FATAL_FAILURE(open(finch));
    clickEntry(ConfigTabUserSettings);
    Controller* user = frame->controller()->userSettingsController();
    ASSERT_EQ(current(), user);
    const int before = unitHrMax(finch);
    const int changed = changeHrMax();
    ASSERT_NE(changed, before);
    gate->setOpen(false);
    // Would answer the question; none may come.
    ConfigWindowAnswers answers({QDialogButtonBox::No});
    frame->configWidget()->saveButton()->click();
    // No event has been delivered since: the commit has started, and the
    // list still takes the click.
    ASSERT_TRUE(user->isCommitting());
    ASSERT_TRUE(frame->configWidget()->navigationPanel()->isEnabled());
    clickEntry(ConfigTabEquipment);
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_EQ(current(), user);
    EXPECT_TRUE(frame->controller()->isTabChangePending());
    ASSERT_TRUE(configWindowWaitFor([&gate] { return gate->holding(); }));
    gate->setOpen(true);
    ASSERT_TRUE(configWindowWaitFor([this] { return current() == frame->controller()->equipmentController(); }));
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_FALSE(user->isModified());
    EXPECT_EQ(unitHrMax(finch), changed);
    const auto* shown = qobject_cast<const UserSettingsData*>(frame->controller()->userSettingsModel()->data());
    EXPECT_EQ(shown->hrMax.value, changed);
}
