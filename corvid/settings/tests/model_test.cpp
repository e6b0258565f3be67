/*
 * Runs a settings page through its cycle of load, edit, save and revert, using a small test page
 * whose device is a store in memory. load() reads the store into a device copy and a working copy,
 * setData() changes the working copy, save() writes it back when it differs, and revert() returns
 * to the device copy. The model tests share one mounted unit, but each has its own store and
 * model. load() and save() return 0 for success, -1 after an exception and 1 without a monitor.
 * The last tests cover the controller between model and view, nested view updates and the length
 * validator.
 */
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/validator.h"
#include "corvid/settings/tests/testpage.h"
#include "liborvo/connection/exception.h"
#include "liborvo/system/exception_templates.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One mounted unit for the whole suite: the Lock refuses anything else.
class SettingsModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        unit = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x6d, 0x01}));
    }
    static void TearDownTestSuite() {
        // The unit came from the service and is not deleted separately; both pointers are cleared
        // so that neither is left dangling.
        delete service;
        service = nullptr;
        unit = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        model.setMonitor(unit->monitor());
    }

    static SyncKit::Service* service;
    static HRMLocal* unit;
    // The store is declared before the model because the model keeps working with it through the
    // pointer it is given.
    TestDeviceStore store;
    TestPageModel model{&store};
};
SyncKit::Service* SettingsModel::service = nullptr;
HRMLocal* SettingsModel::unit = nullptr;

const TestPageData& settingsWorkingOf(const Model& model) {
    return *qobject_cast<const TestPageData*>(model.data());
}

// Returns a changed copy and leaves the model alone; nothing counts as an edit until a test passes
// the copy to setData().
TestPageData settingsEdited(const Model& model, int number) {
    TestPageData edit(settingsWorkingOf(model));
    edit.number = number;
    return edit;
}

TEST_F(SettingsModel, FirstLoadTakesTheDeviceOverEarlierEdits) {
    const TestPageData typed = settingsEdited(model, 5);
    model.setData(&typed);
    EXPECT_TRUE(model.isModified());

    store.number = 7;
    // Created after the edit, so the single signal counted below is the one from the load.
    QSignalSpy changed(&model, &Model::dataChanged);
    const SettingsLogWatch log;
    EXPECT_EQ(model.load(), 0);
    EXPECT_EQ(settingsWorkingOf(model).number, 7);
    EXPECT_EQ(settingsWorkingOf(model).text, QStringLiteral("read"));
    EXPECT_FALSE(model.isModified());
    EXPECT_FALSE(model.isFirstLoad());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toBool(), false);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] TestPageModel loading completed")));
}

TEST_F(SettingsModel, ReloadKeepsEditsUnlessTheDeviceChanged) {
    // load() compares the new reading with the previous one, not with the edit. Reading 1 again
    // keeps the edited 2; reading 3 after 1 means the device has changed, and 3 replaces the edit.
    store.number = 1;
    ASSERT_EQ(model.load(), 0);
    const TestPageData edit = settingsEdited(model, 2);
    model.setData(&edit);

    // Unchanged device: the edit survives and the page stays modified.
    EXPECT_EQ(model.load(), 0);
    EXPECT_EQ(settingsWorkingOf(model).number, 2);
    EXPECT_TRUE(model.isModified());

    // Changed device: its values replace the edit.
    store.number = 3;
    EXPECT_EQ(model.load(), 0);
    EXPECT_EQ(settingsWorkingOf(model).number, 3);
    EXPECT_FALSE(model.isModified());

    // After a reset the device values are taken again whatever they are.
    model.reset();
    EXPECT_TRUE(model.isFirstLoad());
    // The reset puts the working copy back to its default of 0 at once. The 3 returns only with
    // the load.
    EXPECT_EQ(settingsWorkingOf(model).number, 0);
    EXPECT_EQ(model.load(), 0);
    EXPECT_EQ(settingsWorkingOf(model).number, 3);
}

TEST_F(SettingsModel, SaveWritesOnlyWhenModified) {
    ASSERT_EQ(model.load(), 0);
    const SettingsLogWatch unchanged;
    // Saving an unmodified page still succeeds and logs that it completed, but it does not touch
    // the store.
    EXPECT_EQ(model.save(), 0);
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(unchanged.added().contains(QStringLiteral("TestPageModel saving completed")));

    const TestPageData edit = settingsEdited(model, 9);
    model.setData(&edit);
    EXPECT_EQ(model.save(), 0);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.number, 9);
    EXPECT_FALSE(model.isModified());
    // The written value becomes the new device copy, which is why the page no longer counts as
    // modified.
    EXPECT_EQ(model.deviceCopy()->number, 9);
}

TEST_F(SettingsModel, EveryFailureKindLeavesTheCopiesAlone) {
    // Each kind of exception ends the log line differently: Offline is named, another library
    // exception gives the general text, and anything from outside the library is called unknown.
    // The library case uses 3 with a limit of 0 to 1.
    const struct {
        const char* name;
        std::function<void()> thrower;
        const char* ending;
    } kinds[] = {
        {"offline", [] { throw Orvo::Connection::Offline(); },
         " failed with Orvo::Connection::Offline exception: "},
        {"library", [] { throw Orvo::Exception::OutOfRange<unsigned int>(3u, Orvo::Limit<unsigned int>(0, 1)); },
         " failed with exception: "},
        {"other", [] { throw std::runtime_error("x"); }, " failed with unknown exception"},
    };
    store.number = 4;
    ASSERT_EQ(model.load(), 0);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const TestPageData edit = settingsEdited(model, 8);
        model.setData(&edit);
        // Differs from both the device copy (4) and the edit (8), so a load that stored anything
        // before it failed would show up as a 6.
        store.number = 6;
        store.hook = kind.thrower;
        QSignalSpy changed(&model, &Model::dataChanged);
        const SettingsLogWatch log;
        EXPECT_EQ(model.load(), -1);
        EXPECT_EQ(model.save(), -1);
        // The hook stays in place over both calls, so that load and save fail alike, and is
        // removed before the next round.
        store.hook = nullptr;
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(settingsWorkingOf(model).number, 8);
        EXPECT_EQ(model.deviceCopy()->number, 4);
        EXPECT_TRUE(model.isModified());
        EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] TestPageModel loading") + kind.ending))
            << log.added().toStdString();
        EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] TestPageModel saving") + kind.ending));
        // Back to the value of the device copy, so every round starts from the same state.
        store.number = 4;
    }
    // The page failed half-way stays saveable.
    EXPECT_EQ(model.save(), 0);
    EXPECT_EQ(store.number, 8);
}

TEST_F(SettingsModel, WithoutAMountedMonitor) {
    model.releaseMonitor(nullptr); // another monitor: the bound one stays
    EXPECT_EQ(model.load(), 0);

    const SettingsLogWatch log;
    model.releaseMonitor(unit->monitor());
    // A missing monitor gives 1, apart from the -1 of an exception, because the model gives up
    // before it tries to reach the device.
    EXPECT_EQ(model.load(), 1);
    EXPECT_EQ(model.save(), 1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("TestPageModel loading failed: monitor not available")));
    EXPECT_TRUE(log.added().contains(QStringLiteral("TestPageModel saving failed: monitor not available")));

    // An unmounted monitor is refused by the Lock: a library exception.
    SyncKit::Fake<> unmounted(u"Kit");
    model.setMonitor(&unmounted);
    const SettingsLogWatch refused;
    EXPECT_EQ(model.load(), -1);
    EXPECT_TRUE(refused.added().contains(QStringLiteral("TestPageModel loading failed with exception: ")));
}

TEST_F(SettingsModel, EqualDataAndCleanRevertEmitNothing) {
    ASSERT_EQ(model.load(), 0);
    QSignalSpy changed(&model, &Model::dataChanged);
    // An equal but separate object: the model has to compare contents, not addresses.
    const TestPageData same(settingsWorkingOf(model));
    model.setData(&same);
    // Data of another page's type is ignored without a signal and without touching the working
    // copy.
    const OtherPageData foreign;
    model.setData(&foreign);
    EXPECT_EQ(model.revert(), 0);
    EXPECT_EQ(changed.count(), 0);

    const TestPageData edit = settingsEdited(model, 11);
    model.setData(&edit);
    EXPECT_EQ(model.revert(), 0);
    EXPECT_EQ(settingsWorkingOf(model).number, 0);
    EXPECT_FALSE(model.isModified());
    // One signal for the edit and one for the revert that undid it; the calls before them added
    // none.
    EXPECT_EQ(changed.count(), 2);
}

using ButtonsSeen = QList<QPair<int, int>>;

TEST(SettingsController, ButtonsFollowTheModifiedFlag) {
    TestDeviceStore store;
    TestPageModel model(&store);
    TestPageController controller(&model);
    EXPECT_EQ(controller.title(), QStringLiteral("Device Settings"));
    QList<QString> events;
    QObject::connect(&controller, &Controller::setupProgressValue,
                     [&](double v) { events << QStringLiteral("progress %1").arg(v); });
    QObject::connect(&controller, &Controller::setupButtonState,
                     [&](Controller::Buttons visible, Controller::Buttons enabled) {
                         // Both arguments are sets of buttons written as numbers: 3 stands for
                         // both buttons and 0 for none, so "buttons 3 0" means both are shown and
                         // neither can be pressed.
                         events << QStringLiteral("buttons %1 %2").arg(int(visible)).arg(int(enabled));
                     });
    QObject::connect(&controller, &Controller::setupTitle,
                     [&](const QString& title) { events << QStringLiteral("title ") + title; });

    TestPageView view;
    controller.bindView(&view);
    // Binding fills the view once straight away and sends the button state, without waiting for
    // the model to change.
    EXPECT_EQ(view.fills, 1);
    EXPECT_EQ(events, QList<QString>{QStringLiteral("buttons 3 0")});

    events.clear();
    // The edit travels from the view through the controller into the model, and the model's change
    // comes back as the new button state.
    view.edit(4);
    EXPECT_TRUE(controller.isModified());
    EXPECT_EQ(settingsWorkingOf(model).number, 4);
    EXPECT_EQ(events, (QList<QString>{QStringLiteral("progress -1"), QStringLiteral("buttons 3 3")}));

    events.clear();
    controller.viewActivated();
    // Activation first hides all buttons, then sends the title, the progress and the present
    // state. An edit made earlier is still there, so both buttons end up enabled.
    EXPECT_EQ(events, (QList<QString>{QStringLiteral("buttons 0 0"), QStringLiteral("title Device Settings"),
                                      QStringLiteral("progress -1"), QStringLiteral("buttons 3 3")}));

    // Cancel reverts; a null model shows nothing new and disables both.
    events.clear();
    // Called by name through the meta-object. Within one thread the slot runs at once, so its
    // effects can be checked on the next line.
    QMetaObject::invokeMethod(&controller, "buttonClickedCancelSlot");
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(view.shown().number, 0);
    events.clear();
    const int fills = view.fills;
    controller.updateDataFromModel(nullptr);
    EXPECT_EQ(view.fills, fills);
    EXPECT_EQ(events, QList<QString>{QStringLiteral("buttons 3 0")});

    // Filling the view never comes back as an edit.
    EXPECT_FALSE(view.signalsBlocked());
}

TEST(SettingsView, HooksRunOnceAtTheOutermostLevel) {
    TestPageView view;
    // An end without a begin is ignored. If it took the depth below zero, the next begin would no
    // longer count as the outermost one.
    view.endUpdate();
    EXPECT_FALSE(view.isUpdating());
    EXPECT_EQ(view.ends, 0);
    view.beginUpdate();
    view.beginUpdate();
    EXPECT_TRUE(view.signalsBlocked());
    // Only lowers the depth from 2 to 1, so the end hook has not run and signals stay blocked.
    view.endUpdate();
    EXPECT_EQ(view.ends, 0);
    EXPECT_TRUE(view.isUpdating());
    view.endUpdate();
    view.endUpdate();
    EXPECT_EQ(view.begins, 1);
    EXPECT_EQ(view.ends, 1);
    EXPECT_FALSE(view.signalsBlocked());

    // The same nesting rule on Tools::View by itself, with a plain struct that counts the hooks.
    struct Mixed : Tools::View {
        int begins = 0, ends = 0;
        void onBeginUpdate() override { ++begins; }
        void onEndUpdate() override { ++ends; }
    } mixed;
    mixed.beginUpdate();
    mixed.beginUpdate();
    mixed.endUpdate();
    mixed.endUpdate();
    mixed.endUpdate();
    EXPECT_EQ(mixed.begins, 1);
    EXPECT_EQ(mixed.ends, 1);
}

TEST(SettingsValidator, LengthBoundsAndRememberedText) {
    Validator validator;
    validator.setMinimumLength(1);
    validator.setMaximumLength(10);
    // Empty text is only Intermediate, since typing can still make it long enough, while 11
    // characters are too many for the bound of 10. The order matters as well: the last acceptable
    // text is the one remembered for fixup().
    const struct {
        const char* text;
        QValidator::State state;
    } cases[] = {{"", QValidator::Intermediate},
                 {"abcdefghijk", QValidator::Invalid},
                 {"abcde", QValidator::Acceptable},
                 {"abcdefghij", QValidator::Acceptable}};
    int position = 0;
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(validator.validate(text, position), c.state) << c.text;
    }
    QString fixed = QStringLiteral("zz");
    // fixup() puts back the last accepted text whatever it is handed: "zz" has an allowed length
    // and is replaced all the same.
    validator.fixup(fixed);
    EXPECT_EQ(fixed, QStringLiteral("abcdefghij"));

    // An equal bound keeps the memory, a changed one forgets it.
    validator.setMaximumLength(10);
    fixed = QStringLiteral("zz");
    validator.fixup(fixed);
    EXPECT_EQ(fixed, QStringLiteral("abcdefghij"));
    // With the memory gone, fixup() has nothing to put back and leaves the text as it is.
    validator.setMinimumLength(2);
    fixed = QStringLiteral("zz");
    validator.fixup(fixed);
    EXPECT_EQ(fixed, QStringLiteral("zz"));
}

} // namespace
