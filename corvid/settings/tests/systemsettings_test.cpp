// The application language page as a person uses it: the offered list,
// choosing, saving and cancelling.
#include "corvid/settings/system/systemsettingscontroller.h"
#include "corvid/settings/system/systemsettingsmodel.h"
#include "corvid/settings/system/systemsettingswidget.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Chooses an entry with the keyboard, as a person would, from the entry
// next to it.
void systemChoose(QComboBox* combo, const QString& name) {
    const int index = combo->findText(name);
    // An ASSERT in a helper leaves only the helper: the test is marked as failed, but its next
    // lines still run.
    ASSERT_GE(index, 0) << name.toStdString();
    // The index is first set beside the target, then one key press makes the choice. For "Dutch"
    // at 3, 2 is set and Down is pressed. The first entry has none above it, so it is reached from
    // below, which needs a list of at least two.
    if (index > 0) {
        combo->setCurrentIndex(index - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        combo->setCurrentIndex(index + 1);
        QTest::keyClick(combo, Qt::Key_Up);
    }
    ASSERT_EQ(combo->currentIndex(), index);
}

// The enabled buttons of each button state a controller sends.
struct SystemButtons {
    // The connection captures this, so the object must stay where it was built. Of the two button
    // sets sent, only the second, the enabled buttons, is kept.
    explicit SystemButtons(Controller* controller) {
        QObject::connect(controller, &Controller::setupButtonState, controller,
                         [this](Controller::Buttons, Controller::Buttons on) { enabled << on; });
    }
    int count() const { return enabled.size(); }
    QList<Controller::Buttons> enabled;
};

// Gives the latest state and needs at least one to have been received, since last() may not be
// called on an empty list.
Controller::Buttons systemEnabled(const SystemButtons& buttons) {
    return buttons.enabled.last();
}

struct SystemPage {
    // The body runs after all the members are built, so buttons and chosen already listen when
    // setView() fills the page.
    SystemPage() { controller.setView(&widget); }
    const SystemSettingsData& working() const {
        return *qobject_cast<const SystemSettingsData*>(model.data());
    }
    SystemSettingsModel model;
    SystemSettingsWidget widget;
    SystemSettingsController controller{&model};
    SystemButtons buttons{&controller};
    QSignalSpy chosen{&widget, &SystemSettingsWidget::systemSettingsChanged};
};

// The order counts too: both the combo box and the model are compared with this list entry by
// entry.
const QStringList kSystemLanguages = {
    QStringLiteral("English"), QStringLiteral("Русский"), QStringLiteral("French"),
    QStringLiteral("Dutch"),   QStringLiteral("Swedish"), QStringLiteral("Japanese")};

TEST(SystemSettingsPage, OffersTheLanguagesWithNoneChosen) {
    SystemPage page;
    QStringList offered;
    for (int i = 0; i < page.widget.comboBox()->count(); ++i)
        offered << page.widget.comboBox()->itemText(i);
    EXPECT_EQ(offered, kSystemLanguages);
    EXPECT_EQ(page.working().languages, kSystemLanguages);
    EXPECT_EQ(page.working().language, QString());
    // A QComboBox normally selects its first entry when it is filled, so having none chosen
    // depends on the selection being cleared afterwards.
    EXPECT_EQ(page.widget.comboBox()->currentIndex(), -1);
    EXPECT_FALSE(page.model.isModified());
    EXPECT_FALSE(page.controller.isModified());
    EXPECT_EQ(page.controller.title(), QStringLiteral("System Settings"));
    EXPECT_EQ(page.widget.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Language"));
}

TEST(SystemSettingsPage, ChoosingThenCancellingOrSaving) {
    SystemPage page;
    systemChoose(page.widget.comboBox(), QStringLiteral("Dutch"));
    // One report for one choice: the index that systemChoose() sets before its key press is not
    // taken for a choice.
    ASSERT_EQ(page.chosen.count(), 1);
    EXPECT_EQ(page.working().language, QStringLiteral("Dutch"));
    EXPECT_TRUE(page.controller.isModified());
    EXPECT_EQ(systemEnabled(page.buttons), Controller::Buttons(Controller::Save | Controller::Cancel));

    // Calling the slot by name stands for the button and works whatever the slot's access. It runs
    // directly, so its effects can be checked on the next line.
    QMetaObject::invokeMethod(&page.controller, "buttonClickedCancelSlot");
    EXPECT_EQ(page.working().language, QString());
    EXPECT_EQ(page.widget.comboBox()->currentIndex(), -1);
    EXPECT_EQ(systemEnabled(page.buttons), Controller::Buttons(Controller::None));

    systemChoose(page.widget.comboBox(), QStringLiteral("Dutch"));
    QMetaObject::invokeMethod(&page.controller, "buttonClickedSaveSlot");
    EXPECT_EQ(page.working().language, QStringLiteral("Dutch"));
    // The saved value is held apart from the working one; choosing changes only the latter, and
    // saving brings them together.
    EXPECT_EQ(page.model.saved().language, QStringLiteral("Dutch"));
    EXPECT_EQ(page.widget.comboBox()->currentText(), QStringLiteral("Dutch"));
    EXPECT_FALSE(page.controller.isModified());
    EXPECT_EQ(systemEnabled(page.buttons), Controller::Buttons(Controller::None));

    // Neither answer tells anything, and nothing is left to do.
    EXPECT_EQ(page.model.save(), 1);
    EXPECT_EQ(page.model.revert(), 1);
    EXPECT_EQ(page.working().language, QStringLiteral("Dutch"));
}

TEST(SystemSettingsPage, ChoosingTheSameLanguageChangesNothing) {
    SystemPage page;
    systemChoose(page.widget.comboBox(), QStringLiteral("French"));
    QMetaObject::invokeMethod(&page.controller, "buttonClickedSaveSlot");
    const int buttonStates = page.buttons.count();
    QSignalSpy changed(&page.model, &Model::dataChanged);
    systemChoose(page.widget.comboBox(), QStringLiteral("French"));
    // The widget reports the repeated choice as well. It is the equal value that stops there: the
    // model announces no change, so no new button state follows.
    EXPECT_EQ(page.chosen.count(), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(page.buttons.count(), buttonStates);
    EXPECT_FALSE(page.controller.isModified());
}

TEST(SystemSettingsPage, RefillingTheListIsNoChoice) {
    SystemPage page;
    SystemSettingsData other;
    other.languages = QStringList{QStringLiteral("Swedish"), QStringLiteral("Dutch")};
    other.language = QStringLiteral("Dutch");
    // The list has to come first, because the language is then looked up in it: "Dutch" is at
    // index 1 here, not at 3 as in the model's list.
    page.widget.onDataSourceInitialized(other.languages);
    page.widget.onDataSourceUpdated(other);
    EXPECT_EQ(page.widget.comboBox()->currentIndex(), 1);
    // A language the list does not have selects nothing.
    other.language = QStringLiteral("Finnish");
    page.widget.onDataSourceUpdated(other);
    EXPECT_EQ(page.widget.comboBox()->currentIndex(), -1);
    // Activating the view fills it from the model again, so the two entries given directly to the
    // widget give way to the model's six.
    QMetaObject::invokeMethod(&page.controller, "viewActivated");
    EXPECT_EQ(page.widget.comboBox()->count(), 6);
    EXPECT_EQ(page.chosen.count(), 0);
    EXPECT_FALSE(page.model.isModified());
}

TEST(SystemSettingsPage, BindsOnlyAWidget) {
    SystemSettingsModel model;
    SystemSettingsController controller(&model);
    controller.setView(nullptr);
    // Connected after setView(), so the single state counted below comes from retranslate(), which
    // works without a widget.
    SystemButtons buttons(&controller);
    controller.retranslate();
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(systemEnabled(buttons), Controller::Buttons(Controller::None));
}

} // namespace
