// What every monitor kind shares (who hears a provider's replies, reply
// matching, saves through the saving signal, the request body) and the
// version and product monitors.
#include "harness.h"

#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/strengthmonitor.h"
#include "corvid/web/monitor/versionmonitor.h"


namespace MonitorTests {
namespace {

using Corvid::Nullable;
using Corvid::Object::Product::ProductIdentifier;
using Corvid::Object::Product::ProductReminder;
using Corvid::Object::Product::ProductSettings;

// Checks what the monitor kinds have in common, and the version and product monitors in detail, by
// posting requests, handing in replies and reading the signals that PhaseDouble records. The
// factory functions build monitors with fixed request names, so two monitors of a kind answer to
// the same reply and only the connection to the provider tells them apart. A monitor therefore has
// to be given the provider before a test expects posts or replies. The present helper wraps a
// plain value for setters that take a Nullable, which is constructed from a pointer.
template <typename T>
Nullable<T> present(T value) {
    // The pointer leads to the parameter, which ends with this call, so the helper relies on the
    // constructor copying the value.
    return Nullable<T>(&value);
}

std::unique_ptr<Corvid::Version::SoapMonitor> versionMonitor() {
    return std::make_unique<Corvid::Version::SoapMonitor>(
        "ESN-1", "Plover", "client-check-task-request", "client-check-task-response");
}

std::unique_ptr<Corvid::Product::SoapMonitor> productMonitor() {
    return std::make_unique<Corvid::Product::SoapMonitor>(
        "ESN-1", "Plover", "product-read-task-request", "product-read-task-response",
        "product-save-task-request", "product-save-task-response");
}

// A complete answer with newest version 2.5, shared by tests that need a readable version reply;
// one of them hands it in under a foreign request name.
const char* const kVersionReply =
    "<client-check-task-response><newest><major>2</major><minor>5</minor></newest>"
    "<client-name>corvid</client-name><update-url>https://u.example</update-url>"
    "</client-check-task-response>";

class Family : public MonitorTest {};

TEST_F(Family, OnlyTheLastMonitorGivenTheProviderHearsItsReplies) {
    auto first = versionMonitor();
    auto second = versionMonitor();
    PhaseDouble firstPhase, secondPhase;
    firstPhase.listen(first.get(), SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)));
    secondPhase.listen(second.get(), SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)));
    // Another receiver of the provider's replies is cut off too.
    PhaseDouble bystander;
    // Connected before either setProvider call, because it is setProvider that drops the receivers
    // the provider had until then.
    QObject::connect(provider.get(), SIGNAL(SIGNAL_responseReady(QString, QDomDocument)),
                     &bystander, SLOT(onSignal()));

    first->setProvider(provider.get());
    // The order matters: the later call takes the replies away from the first monitor, although
    // both were built with the same request names.
    second->setProvider(provider.get());
    reply("client-check-task-request", kVersionReply);
    EXPECT_TRUE(firstPhase.received.isEmpty());
    EXPECT_TRUE(bystander.received.isEmpty());
    EXPECT_EQ(secondPhase.received, QStringList{"SIGNAL_loadVersionReady"});

    // Given the provider again, the first one hears the next reply alone.
    first->setProvider(provider.get());
    reply("client-check-task-request", kVersionReply);
    // Both counts are 1 for different reasons: the first monitor has just heard this reply, the
    // second still has only the earlier one.
    EXPECT_EQ(firstPhase.received.size(), 1);
    EXPECT_EQ(secondPhase.received.size(), 1);

    // A destroyed monitor hears nothing and leaves no dangling receiver.
    first.reset();
    reply("client-check-task-request", kVersionReply);
    // The second monitor lost its connection when the first was given the provider again, and the
    // end of the first does not bring it back.
    EXPECT_EQ(secondPhase.received.size(), 1);
}

TEST_F(Family, VersionRequestBodyAndReply) {
    auto monitor = versionMonitor();
    PhaseDouble phase;
    phase.listen(monitor.get(), SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)));
    monitor->setProvider(provider.get());
    Corvid::Object::ClientData mine;
    mine.setClientName(QStringLiteral("corvid-test"));
    monitor->load(mine);

    EXPECT_EQ(postedNames(), QStringList{"client-check-task-request"});
    const QDomElement body = postedBody();
    EXPECT_EQ(body.tagName(), "client-check-task-request");
    // The namespace declaration counts as an attribute here and must be the only one; the header
    // values travel as child elements.
    EXPECT_EQ(body.attributes().count(), 1);
    EXPECT_EQ(body.attribute("xmlns"), ns);
    const QDomElement header = body.firstChildElement("corvid-params");
    EXPECT_EQ(header.firstChildElement("wrist-unit-name").text(), "Plover");
    // The serial sits one level deeper than the unit name, inside the authentication element.
    EXPECT_EQ(header.firstChildElement("authentication").firstChildElement("esn").text(), "ESN-1");
    EXPECT_EQ(body.firstChildElement("client-data").firstChildElement("client-name").text(),
              "corvid-test");

    reply("client-check-task-request", kVersionReply);
    ASSERT_EQ(phase.received, QStringList{"SIGNAL_loadVersionReady"});
    EXPECT_EQ(phase.clientData.newest().major(), 2);
    EXPECT_EQ(phase.clientData.newest().minor(), 5);
    EXPECT_EQ(phase.clientData.clientName(), "corvid");
    EXPECT_EQ(phase.clientData.updateUrl(), "https://u.example");
}

// A reply to another kind's request is not the version or strength
// monitor's, however it is named: no signal, and the strength workouts the
// phase would write to the unit stay as they were.
TEST_F(Family, SingleOperationKindsIgnoreForeignReplies) {
    auto version = versionMonitor();
    PhaseDouble versionPhase;
    versionPhase.listen(version.get(),
                        SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)));
    version->setProvider(provider.get());
    // The body is a perfectly readable version reply, so only the request name can be the reason
    // for ignoring it.
    reply("user-read-task-request", kVersionReply);
    EXPECT_TRUE(versionPhase.received.isEmpty());

    Corvid::Strength::SoapMonitor strength("ESN-1", "Plover", "strength-read-task-request",
                                           "strength-read-task-response");
    PhaseDouble strengthPhase;
    strengthPhase.listen(&strength, SIGNAL(workoutsLoaded()));
    strength.setProvider(provider.get());
    // The list and its items share the element name favourites: the outer one is the list, the
    // inner one with the index is an item.
    reply("strength-read-task-request",
          "<strength-read-task-response><favourites><favourites index=\"0\"><name>A</name>"
          "</favourites></favourites></strength-read-task-response>");
    ASSERT_EQ(strength.favourites()->size(), 1u);
    // An empty reply of another kind. Read as a strength reply it could clear the list, so the
    // workout still being there shows that it was not read.
    reply("product-read-task-request", "<product-read-task-response/>");
    EXPECT_EQ(strengthPhase.received.size(), 1);
    EXPECT_EQ(strength.favourites()->size(), 1u);
}

TEST_F(Family, ProductReadKeepsWhatTheReplyCarries) {
    auto monitor = productMonitor();
    PhaseDouble phase;
    phase.listen(monitor.get(), SIGNAL(productSettingsRead()));
    phase.listen(monitor.get(), SIGNAL(productSettingsSaved()));
    monitor->setProvider(provider.get());

    ProductIdentifier identifier;
    identifier.setEsn(QStringLiteral("S1"));
    monitor->load(identifier);
    EXPECT_EQ(postedNames(), QStringList{"product-read-task-request"});
    EXPECT_EQ(postedBody().firstChildElement("product-identifier").firstChildElement("esn").text(),
              "S1");

    // Nothing held on a fresh monitor, and a reply without them keeps that.
    reply("product-read-task-request", "<product-read-task-response/>");
    // Even an empty reply completes the read and raises the signal; the getters stay null because
    // it carried nothing to hold.
    EXPECT_EQ(phase.received, QStringList{"productSettingsRead"});
    EXPECT_EQ(monitor->productSettings(), nullptr);
    EXPECT_EQ(monitor->productReminder(), nullptr);
    // Before settings are held, face and lock change nothing.
    monitor->setFace(ProductSettings::LOGO);
    monitor->setSettingsLock(true);
    // The setters must not create settings just to have somewhere to store the face or the lock.
    EXPECT_EQ(monitor->productSettings(), nullptr);

    reply("product-read-task-request",
          "<product-read-task-response><product-settings><face>DATE</face></product-settings>"
          "<product-reminder><short-name>R</short-name></product-reminder>"
          "</product-read-task-response>");
    // Asserted before use, since the next line dereferences the pointer.
    ASSERT_NE(monitor->productSettings(), nullptr);
    EXPECT_EQ(monitor->productSettings()->face().value(), ProductSettings::DATE);
    ASSERT_NE(monitor->productReminder(), nullptr);
    EXPECT_EQ(monitor->productReminder()->shortName(), "R");

    // A save reply without a reminder keeps the held one.
    reply("product-save-task-request",
          "<product-save-task-response><product-settings><face>LOGO</face></product-settings>"
          "</product-save-task-response>");
    EXPECT_EQ(phase.received.last(), "productSettingsSaved");
    EXPECT_EQ(monitor->productSettings()->face().value(), ProductSettings::LOGO);
    EXPECT_EQ(monitor->productReminder()->shortName(), "R");

    // Not a request of this kind: nothing happens.
    reply("user-read-task-request", "<product-read-task-response/>");
    // Two reads and one save so far; the foreign request adds no fourth signal.
    EXPECT_EQ(phase.received.size(), 3);

    monitor->setFace(ProductSettings::MONITORID);
    monitor->setSettingsLock(false);
    EXPECT_EQ(monitor->productSettings()->face().value(), ProductSettings::MONITORID);
    // A lock of false is a value of its own and differs from an absent lock, so presence is
    // checked before the value.
    ASSERT_FALSE(monitor->productSettings()->settingsLock().isNull());
    EXPECT_FALSE(monitor->productSettings()->settingsLock().value());
}

TEST_F(Family, ProductSettingsHeldByCopy) {
    auto monitor = productMonitor();
    ProductSettings given;
    given.setFace(present(ProductSettings::USERNAME));
    monitor->setProductSettings(&given);
    ProductSettings* held = monitor->productSettings();
    ASSERT_NE(held, nullptr);
    // A different address shows that the monitor holds its own object and does not depend on the
    // caller's local.
    EXPECT_NE(held, &given);
    // The held pointer itself changes nothing (and frees nothing).
    monitor->setProductSettings(held);
    // The same address with the face still readable: the held object was neither replaced nor
    // freed by being handed back.
    EXPECT_EQ(monitor->productSettings(), held);
    EXPECT_EQ(held->face().value(), ProductSettings::USERNAME);
    // Null is the way to drop the held settings.
    monitor->setProductSettings(nullptr);
    EXPECT_EQ(monitor->productSettings(), nullptr);
}

// Each save sends exactly one request from the data of that call, however
// often save was called before.
TEST_F(Family, EverySaveSendsOneRequest) {
    auto monitor = productMonitor();
    monitor->setProvider(provider.get());
    ProductSettings settings;
    // Settings without a valid updated time are left out of the body, so one is set here.
    settings.setUpdated(QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5), Qt::UTC));
    ProductIdentifier first;
    first.setEsn(QStringLiteral("S1"));
    monitor->save(first, settings, ProductReminder());
    EXPECT_EQ(postedNames(), QStringList{"product-save-task-request"});
    ProductIdentifier second;
    second.setEsn(QStringLiteral("S2"));
    monitor->save(second, settings, ProductReminder());
    monitor->save(second, settings, ProductReminder());
    // One save for S1 and two for S2. If connections piled up, the three calls would post 1, 2 and
    // 3 times, 6 in all.
    EXPECT_EQ(postedNames().size(), 3);
    // The last body carries the serial of the last call, not the one given to the first save.
    EXPECT_EQ(postedBody()
                  .firstChildElement("product-identifier")
                  .firstChildElement("esn")
                  .text(),
              "S2");
}

// A reminder to build and whether the save body must carry it.
struct ReminderCase {
    const char* what;
    // A std::function, because the cases hold lambdas of different types, some with captures. It
    // receives a fresh reminder to fill.
    std::function<void(ProductReminder&)> make;
    bool sent;
};

TEST_F(Family, ProductSaveSendsOnlyMeaningfulSettingsAndReminders) {
    auto monitor = productMonitor();
    monitor->setProvider(provider.get());

    // Settings go only with a valid updated time.
    ProductSettings undated;
    undated.setFace(present(ProductSettings::DATE));
    monitor->save(ProductIdentifier(), undated, ProductReminder());
    EXPECT_TRUE(postedBody().firstChildElement("product-settings").isNull());
    // A copy that differs from undated only in the updated time, so that time alone accounts for
    // the different outcome.
    ProductSettings dated(undated);
    dated.setUpdated(QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5), Qt::UTC));
    monitor->save(ProductIdentifier(), dated, ProductReminder());
    EXPECT_FALSE(postedBody().firstChildElement("product-settings").isNull());

    // Returns a function that fills in the short name and the type but no amount. It captures the
    // type by value because the parameter is gone once the outer call returns. It serves as a case
    // by itself and as the first step of others.
    auto typed = [](ProductReminder::ReminderType type) {
        return [type](ProductReminder& r) {
            r.setShortName(QStringLiteral("R"));
            r.setType(present(type));
        };
    };
    // A reminder is sent only with a short name, a type and a nonzero amount of that type. Thus a
    // CALORIE reminder goes out with 250 calories, but not with 0, with none, or with only a
    // distance of 1.5.
    const ReminderCase cases[] = {
        {"no short name",
         [](ProductReminder& r) {
             r.setType(present(ProductReminder::CALORIE));
             r.setCalories(present(100));
         },
         false},
        {"no type", [](ProductReminder& r) { r.setShortName("R"); r.setCalories(present(1)); },
         false},
        {"zero duration",
         [&](ProductReminder& r) {
             typed(ProductReminder::DURATION)(r);
             r.setDuration(Corvid::Object::Duration::zero());
         },
         false},
        {"duration",
         [&](ProductReminder& r) {
             typed(ProductReminder::DURATION)(r);
             r.setDuration(Corvid::Object::Duration(0, 0, 0, 0, 30, 0, 0));
         },
         true},
        {"no calories", typed(ProductReminder::CALORIE), false},
        {"zero calories",
         [&](ProductReminder& r) {
             typed(ProductReminder::CALORIE)(r);
             r.setCalories(present(0));
         },
         false},
        {"calories",
         [&](ProductReminder& r) {
             typed(ProductReminder::CALORIE)(r);
             r.setCalories(present(250));
         },
         true},
        {"zero distance",
         [&](ProductReminder& r) {
             typed(ProductReminder::DISTANCE)(r);
             r.setDistance(present(0.0));
         },
         false},
        {"distance",
         [&](ProductReminder& r) {
             typed(ProductReminder::DISTANCE)(r);
             r.setDistance(present(1.5));
         },
         true},
        // The amount of another type does not count.
        {"distance of a calorie reminder",
         [&](ProductReminder& r) {
             typed(ProductReminder::CALORIE)(r);
             r.setDistance(present(1.5));
         },
         false},
    };
    for (const ReminderCase& c : cases) {
        // A new reminder for each case, so no amount set by an earlier one can make a later one
        // count as complete.
        ProductReminder reminder;
        c.make(reminder);
        monitor->save(ProductIdentifier(), dated, reminder);
        // The case name is printed on failure, since the loop sets no trace of its own.
        EXPECT_EQ(!postedBody().firstChildElement("product-reminder").isNull(), c.sent) << c.what;
    }
}

} // namespace
} // namespace MonitorTests
