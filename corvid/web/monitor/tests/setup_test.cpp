// The equipment and sport monitors: the plural operation words, and every
// reply replacing the kept list, also with an empty one.
#include "harness.h"

#include "corvid/web/monitor/equipmentmonitor.h"
#include "corvid/web/monitor/sportmonitor.h"

namespace MonitorTests {
namespace {

using namespace Corvid;

// Tests the two monitors without a server: postedBody() and postedNames() show what a monitor
// sent, and reply() hands it an answer under a request name. An answer needs no request before it,
// because the monitor picks it by that name. Each fixture connects its monitor to the provider
// after the base SetUp and records the signals in a PhaseDouble, so a test can tell an ignored
// reply from one that brought an empty list.
class EquipmentMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        phase.listen(&monitor, SIGNAL(equipmentsLoaded()));
        phase.listen(&monitor, SIGNAL(equipmentsSaved()));
    }
    Equipment::SoapMonitor monitor{"esn-1",
                                   "Plover",
                                   "equipment-read-task-request",
                                   "equipment-read-task-response",
                                   "equipment-save-task-request",
                                   "equipment-save-task-response"};
    PhaseDouble phase;
};

TEST_F(EquipmentMonitor, RequestsCarryTheIdentifierAndTheListToSave) {
    Object::Product::ProductIdentifier identifier;
    identifier.setEsn("esn-1");
    monitor.loadEquipments(identifier);
    EXPECT_EQ(postedBody().tagName(), "equipment-read-task-request");
    EXPECT_EQ(postedBody().firstChildElement("product-identifier").firstChildElement("esn").text(),
              "esn-1");

    // An empty list still posts one save, with no equipment in it.
    monitor.saveEquipments({}, identifier);
    // postedBody() gives the latest message, so it is read again after each call. This copy is the
    // empty save's.
    QDomElement body = postedBody();
    EXPECT_EQ(body.tagName(), "equipment-save-task-request");
    QStringList children;
    for (QDomElement child = body.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        children << child.tagName();
    // The full list of children fixes their order as well as their presence. The equipments
    // element is sent even when it has nothing in it.
    EXPECT_EQ(children, (QStringList{"corvid-params", "equipments", "product-identifier"}));
    EXPECT_TRUE(body.firstChildElement("equipments").firstChildElement().isNull());

    Object::Equipments::Equipment bike;
    bike.setShortName("Road");
    // The same bike twice: duplicates are sent as they are and not merged into one.
    monitor.saveEquipments({bike, bike}, identifier);
    EXPECT_EQ(postedBody().firstChildElement("equipments").elementsByTagName("equipment").size(),
              2);
    // One load and two saves. The save of the empty list was therefore a post of its own.
    EXPECT_EQ(postedNames().size(), 3);
}

// No load is posted first. The replies alone drive the monitor, and each is checked against the
// list the one before it left.
TEST_F(EquipmentMonitor, ReadAndSaveRepliesEachReplaceTheList) {
    reply("equipment-read-task-request",
          "<equipment-read-task-response><equipments>"
          "<equipment index=\"0\"><short-name>Road</short-name></equipment>"
          "<equipment index=\"1\"><short-name>Trail</short-name></equipment>"
          "</equipments></equipment-read-task-response>");
    ASSERT_EQ(monitor.equipments().size(), 2);
    EXPECT_EQ(monitor.equipments()[1].shortName(), "Trail");

    reply("equipment-save-task-request",
          "<equipment-save-task-response><equipments>"
          "<equipment index=\"0\"><short-name>Tandem</short-name></equipment>"
          "</equipments></equipment-save-task-response>");
    // Two items were kept before this reply. Appending would give three, so a size of one shows
    // replacement.
    ASSERT_EQ(monitor.equipments().size(), 1);
    EXPECT_EQ(monitor.equipments()[0].shortName(), "Tandem");

    // A reply with no equipments element at all counts as an empty list, so Tandem is removed.
    reply("equipment-read-task-request", "<equipment-read-task-response/>");
    EXPECT_TRUE(monitor.equipments().isEmpty());

    // The root is one this monitor knows, but the request name belongs to the sport save. The name
    // decides, so the reply is ignored and the signals below stay at three.
    reply("sport-save-task-request", "<equipment-read-task-response/>");
    EXPECT_EQ(phase.received,
              (QStringList{"equipmentsLoaded", "equipmentsSaved", "equipmentsLoaded"}));
}

// Here the monitor has a single operation, so there is one pair of names and one signal to hear.
class SportMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        phase.listen(&monitor, SIGNAL(sportsSaved()));
    }
    Sport::SoapMonitor monitor{"esn-1", "Plover", "sport-save-task-request",
                               "sport-save-task-response"};
    PhaseDouble phase;
};

// Covers an asymmetry: the request puts its sports under "sports", while the reply's list is
// called "sport", like the items inside it.
TEST_F(SportMonitor, TheSaveSendsTheSportsAndTheReplyListIsSingular) {
    Object::Sports::Sport running;
    running.setName("Running");
    monitor.saveSports({running});
    EXPECT_EQ(postedBody().tagName(), "sport-save-task-request");
    EXPECT_EQ(postedBody()
                  .firstChildElement("sports")
                  .firstChildElement("sport")
                  .firstChildElement("name")
                  .text(),
              "Running");

    reply("sport-save-task-request", "<sport-save-task-response><sport>"
                                     "<sport index=\"0\"><name>Running</name></sport>"
                                     "<sport index=\"1\"><name>Cycling</name></sport>"
                                     "</sport></sport-save-task-response>");
    // The outer "sport" is taken as the list and the two inner ones as its items. Taking the outer
    // one for an item would give a size of one.
    ASSERT_EQ(monitor.savedSports().size(), 2);
    EXPECT_EQ(monitor.savedSports()[1].name(), "Cycling");

    // An element under the plural name is not the reply's list: it is
    // passed over, and the reply's list is empty. (One that holds what the
    // reply reads, its "sport", is no answer: the reader's tests show it.)
    reply("sport-save-task-request", "<sport-save-task-response><sports>"
                                     "<total-count>1</total-count>"
                                     "</sports></sport-save-task-response>");
    // The list held two sports before, so this reply was handled and replaced them.
    EXPECT_TRUE(monitor.savedSports().isEmpty());

    // The one-operation sport monitor still compares the request name.
    reply("equipment-save-task-request", "<sport-save-task-response/>");
    // One signal for each of the two replies under the sport request name, the one with an empty
    // list included. The equipment reply added none.
    EXPECT_EQ(phase.received, (QStringList{"sportsSaved", "sportsSaved"}));
}

} // namespace
} // namespace MonitorTests
