// Copying, ownership and registration of the test classes.
#include "otransform/tests/fixture.h"

#include <gtest/gtest.h>

namespace Fixture {

Version::Version(const Version& other) : QObject() {
    *this = other;
}

Version& Version::operator=(const Version& other) {
    m_major = other.m_major;
    m_minor = other.m_minor;
    m_release = other.m_release;
    m_build = other.m_build;
    return *this;
}

Authentication::Authentication(const Authentication& other)
    : QObject(), m_email(other.m_email), m_esn(other.m_esn) {}

Params::Params(const Params& other)
    : QObject(), m_wristUnitName(other.m_wristUnitName), m_version(other.m_version),
      m_authentication(other.m_authentication ? new Authentication(*other.m_authentication)
                                              : nullptr) {}

Params::~Params() {
    delete m_authentication;
}

void Params::setAuthentication(Authentication* v) {
    if (v == m_authentication)
        return;
    delete m_authentication;
    m_authentication = v;
}

Sample::Sample(const Sample& other) : QObject() {
    *this = other;
}

Sample& Sample::operator=(const Sample& other) {
    m_offset = other.m_offset;
    m_heartRate = other.m_heartRate;
    m_cadence = other.m_cadence;
    return *this;
}

Lap::Lap(const Lap& other) : QObject(), m_number(other.m_number), m_distance(other.m_distance) {}

AutoLap::AutoLap(const AutoLap& other) : Lap(other), m_reason(other.m_reason) {}

Message::Message()
    : m_samplesView("Fixture::Sample", &sampleList, "sample"),
      m_lapsView("Fixture::Lap*", &lapList, nullptr) {}

Message::Message(const Message& other)
    : QObject(), sampleList(other.sampleList), m_name(other.m_name), m_kind(other.m_kind),
      m_options(other.m_options), m_count(other.m_count), m_flag(other.m_flag),
      m_letter(other.m_letter), m_unsigned(other.m_unsigned), m_big(other.m_big),
      m_huge(other.m_huge), m_ratio(other.m_ratio), m_day(other.m_day), m_at(other.m_at),
      m_when(other.m_when), m_tags(other.m_tags),
      m_params(other.m_params ? new Params(*other.m_params) : nullptr), m_version(other.m_version),
      m_samplesView("Fixture::Sample", &sampleList, "sample"),
      m_lapsView("Fixture::Lap*", &lapList, nullptr) {
    for (const Lap* lap : other.lapList)
        lapList.append(lap ? lap->clone() : nullptr);
}

Message::~Message() {
    delete m_params;
    qDeleteAll(lapList);
}

void Message::setParams(Params* v) {
    if (v == m_params)
        return;
    delete m_params;
    m_params = v;
}

Node::Node(const Node& other)
    : QObject(), m_level(other.m_level),
      m_child(other.m_child ? new Node(*other.m_child) : nullptr) {}

Node::~Node() {
    delete m_child;
}

void Node::setChild(Node* v) {
    if (v == m_child)
        return;
    delete m_child;
    m_child = v;
}

Plan::Plan()
    : m_sessionsView("Fixture::Sample", &sessionList, "sessions"),
      m_membersView("Fixture::Sample", &memberList, "item") {}

Plan::Plan(const Plan& other)
    : QObject(), sessionList(other.sessionList), memberList(other.memberList),
      m_name(other.m_name), m_sessionsView("Fixture::Sample", &sessionList, "sessions"),
      m_membersView("Fixture::Sample", &memberList, "item") {}

void registerAll(Support::Schema& schema) {
    schema.addClass<Version>("Fixture::Version");
    schema.addClass<Authentication>("Fixture::Authentication");
    // Like a header that requests and replies share, whose version only
    // the requests written carry.
    const int params = schema.addClass<Params>("Fixture::Params");
    schema.configuration.registerOutgoingPart(params, "version");
    schema.addClass<Sample>("Fixture::Sample");
    schema.addList<Sample>("List<Fixture::Sample>", "Fixture::Sample");
    // Laps are told apart by their number, an auto lap's too; samples have
    // nothing of the kind, only their places.
    const int lap = schema.addClass<Lap>("Fixture::Lap");
    schema.configuration.registerItemKey(lap, "number");
    schema.addClass<AutoLap>("Fixture::AutoLap");
    // The pointer item type must be known before the list prototype reads
    // its id; build() would register it too, but only later.
    qRegisterMetaType<Lap*>("Fixture::Lap*");
    schema.addList<Lap*>("List<Fixture::Lap*>", "Fixture::Lap*");
    schema.addClass<Message>("Fixture::Message");
    schema.addClass<Node>("Fixture::Node");
    schema.addClass<Plan>("Fixture::Plan");
}

const Transform::Types& types() {
    static Support::Schema* schema = [] {
        static Support::Schema s;
        registerAll(s);
        s.build();
        return &s;
    }();
    return *schema->types;
}

Transform::Descriptor descriptorOf(const char* name) {
    return types().descriptor(name);
}

namespace {

// Lists find their item type by name when they are made, so the model (and
// with it every registered name) must exist before any test makes a Message.
class ModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override { types(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ModelEnvironment());

} // namespace

} // namespace Fixture
