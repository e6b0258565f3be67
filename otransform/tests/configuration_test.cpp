// Registration and the checks of build(): the error messages in the
// order the checks run, replacement of registrations, shared registries.
#include "otransform/tests/fixture.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPoint>
#include <QUrl>

#include <utility>
#include <vector>

namespace Bad {

// Exercises the building of a type model from registered values, classes and collections. Small
// QObject classes, a configurable collection prototype and a counting factory each provoke one
// condition, and buildError() turns the outcome of a build into a string that the tests compare
// with the expected message. Qt's meta-type registry is shared by the whole process, so a name
// registered in one test stays visible to later ones; a few tests assert first that a type is
// still unknown.
struct Opaque {
    int x = 0;
};

class WithOpaque : public QObject {
    Q_OBJECT
    Q_PROPERTY(int fine READ fine)
    Q_PROPERTY(Opaque opaque READ opaque)
public:
    int fine() const { return 0; }
    Opaque opaque() const { return {}; }
};

class WithUrl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl link READ link)
public:
    WithUrl() = default;
    // A QObject cannot be copied, so the copy constructor starts a fresh one; registering the
    // class as a meta-type by value needs both a default and a copy constructor.
    WithUrl(const WithUrl&) : QObject() {}
    QUrl link() const { return {}; }
};

class Plain : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value)
public:
    Plain() = default;
    Plain(const Plain&) : QObject() {}
    int value() const { return 1; }
};

// Used by one test only, so that its pointer type is new there.
class Pointed : public QObject {
    Q_OBJECT
public:
    Pointed() = default;
    Pointed(const Pointed&) : QObject() {}
};

// A collection prototype whose key and item types are looked up by name when
// build() asks, not when it is made.
class Stub : public Support::List<int> {
public:
    Stub() = default;
    // Only the pointers are stored, so the names must outlive the stub and all its copies; string
    // literals do.
    Stub(const char* key, const char* item) : m_key(key), m_item(item) {}
    // The name is resolved at each call, and QMetaType::type() gives 0 for a name not registered
    // yet. The same stub can therefore change its answer once build() has registered further
    // types.
    int keyType() const override { return QMetaType::type(m_key); }
    int itemType() const override { return QMetaType::type(m_item); }

private:
    const char* m_key = "int";
    const char* m_item = "int";
};

// Counts what it makes and frees, and can stand in for any type id.
class CountingFactory : public Transform::ObjectFactory {
public:
    explicit CountingFactory(int* balance) : m_balance(balance) {}
    // Whatever name is passed becomes a name for Plain*, even when make() is overridden to return
    // another class.
    int registerPointerType(const char* name) override { return qRegisterMetaType<Plain*>(name); }
    // Counting stays here and construction in make(), so a derived factory can return another
    // object without upsetting the balance. The balance is the number of objects not yet handed
    // back, while created only grows.
    QObject* create() override {
        ++*m_balance;
        ++created;
        return make();
    }
    void destroy(QObject* object) override {
        --*m_balance;
        delete object;
    }
    int created = 0;

protected:
    virtual QObject* make() { return new Plain(); }

private:
    int* m_balance;
};

} // namespace Bad

// The macro specialises a Qt template and has to stand at global scope, outside both namespaces.
// It declares the type but does not by itself register it at run time.
Q_DECLARE_METATYPE(Bad::Opaque)

namespace {

using Transform::ConfigurationException;

// Only ConfigurationException is turned into text; another exception escapes and fails the test. A
// successful build gives "(built)", so one comparison covers both outcomes.
QString buildError(Support::Schema& schema) {
    try {
        schema.build();
    } catch (const ConfigurationException& e) {
        return e.message();
    }
    return QStringLiteral("(built)");
}

TEST(ConfigurationBuild, ValueAlsoRegisteredAsClassIsReportedBeforeAnyFactoryRuns) {
    Support::Schema schema;
    int balance = 0;
    auto* factory = schema.keep(new Bad::CountingFactory(&balance));
    // QString already has a value converter among the built-ins, so this second registration of id
    // 10 as a class makes the clash.
    schema.configuration.registerClass(QMetaType::QString, factory);
    EXPECT_EQ(buildError(schema), "Invalid type 'QString' (id=10): type is registed as value "
                                  "type and as an object type");
    // A count of 0 shows that the clash is found from the registrations alone, before a sample
    // object is made.
    EXPECT_EQ(factory->created, 0);
}

TEST(ConfigurationBuild, WithoutBuiltInsObjectNameIsUnknown) {
    // False leaves out the built-in value types. Every QObject inherits the QString property
    // objectName, so even an otherwise valid class then has a property of unknown type.
    Support::Schema schema(false);
    schema.addClass<Fixture::Version>("Fixture::Version");
    EXPECT_EQ(buildError(schema),
              "Property 'objectName' in class 'Fixture::Version' has unknown type 'QString'!");
}

TEST(ConfigurationBuild, PropertyOfARegisteredButUndeclaredType) {
    Support::Schema schema;
    schema.addClass<Bad::WithUrl>("Bad::WithUrl");
    EXPECT_EQ(buildError(schema),
              "Property 'link' in class 'Bad::WithUrl' has unknown type 'QUrl'!");
}

TEST(ConfigurationBuild, PropertyOfATypeQtDoesNotKnow) {
    Support::Schema schema;
    int balance = 0;
    // Pins that the property's type is really unknown to Qt here.
    ASSERT_EQ(Bad::WithOpaque::staticMetaObject.property(2).userType(), 0);
    // WithOpaque has no copy constructor to register it by value, so a factory that makes one is
    // registered under an id of Plain's instead. The message still names Bad::WithOpaque, the
    // class of the object made and not the registered name.
    struct OpaqueFactory : Bad::CountingFactory {
        using CountingFactory::CountingFactory;
        QObject* make() override { return new Bad::WithOpaque(); }
    };
    schema.configuration.registerClass(qRegisterMetaType<Bad::Plain>("Bad::OpaqueHolder"),
                                       schema.keep(new OpaqueFactory(&balance)));
    EXPECT_EQ(buildError(schema), "Property 'opaque' in class 'Bad::WithOpaque' has unknown type!");
    EXPECT_EQ(balance, 0) << "the object made for the check is handed back";
}

TEST(ConfigurationBuild, CollectionKeyTypeIsCheckedBeforeItsItemType) {
    Support::Schema schema;
    const int id = qRegisterMetaType<Bad::Stub>("Bad::Stub");
    // Both types are unknown to the configuration, yet only the key type is reported. The second
    // schema makes the key a known int, which lets the check reach the item type.
    schema.configuration.registerList(id, schema.keep(new Bad::Stub("QUrl", "QPoint")));
    EXPECT_EQ(buildError(schema), "Collection 'Bad::Stub' has unknown key type 'QUrl'!");

    Support::Schema second;
    second.configuration.registerList(id, second.keep(new Bad::Stub("int", "QPoint")));
    EXPECT_EQ(buildError(second), "Collection 'Bad::Stub' has unknown item type 'QPoint'!");
}

TEST(ConfigurationBuild, ChecksRunInOrderClashCollectionsProperties) {
    const int stub = qRegisterMetaType<Bad::Stub>("Bad::Stub");
    int balance = 0;
    Support::Schema all;
    // The three faults are registered in the reverse of the order in which they are checked, so
    // the message cannot simply follow the order of registration.
    all.addClass<Bad::WithUrl>("Bad::WithUrl");
    all.configuration.registerList(stub, all.keep(new Bad::Stub("QUrl", "int")));
    all.configuration.registerClass(QMetaType::Int, all.keep(new Bad::CountingFactory(&balance)));
    EXPECT_TRUE(buildError(all).startsWith("Invalid type 'int'"));

    // With the clash gone the collection is reported, although the class with the unknown QUrl
    // property is still registered before it.
    Support::Schema noClash;
    noClash.addClass<Bad::WithUrl>("Bad::WithUrl");
    noClash.configuration.registerList(stub, noClash.keep(new Bad::Stub("QUrl", "int")));
    EXPECT_TRUE(buildError(noClash).startsWith("Collection 'Bad::Stub'"));
}

TEST(ConfigurationBuild, PointerItemTypesExistBeforeCollectionsAreChecked) {
    // Guards the premise: had another test registered this pointer type already, the build would
    // succeed without showing anything about the order of its steps.
    ASSERT_EQ(QMetaType::type("Bad::Pointed*"), 0);
    Support::Schema schema;
    schema.addClass<Bad::Pointed>("Bad::Pointed");
    const int stub = qRegisterMetaType<Bad::Stub>("Bad::Stub");
    schema.configuration.registerList(stub, schema.keep(new Bad::Stub("int", "Bad::Pointed*")));
    EXPECT_EQ(buildError(schema), "(built)");
    // The descriptor carries the Qt type id in its upper 32 bits. Going through quint32 first
    // keeps a signed id from spreading its sign into the other bits.
    const Transform::MetaCollection* c =
        schema.types->metaCollection((quint64(quint32(stub)) << 32) | (1u << 16) | 0x1000);
    // A fatal assertion, because the next lines dereference the entry.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->itemDescriptor(), schema.types->descriptor("Bad::Pointed*"));
    EXPECT_TRUE(Transform::MetaType::isPointer(c->itemDescriptor()));
}

TEST(ConfigurationBuild, CollectionKindOutsideZeroToThreeGivesNoCollectionKind) {
    struct OddKind : Bad::Stub {
        explicit OddKind(int kind) : m_kind(kind) {}
        int kind() const override { return m_kind; }
        int m_kind;
    };
    const int stub = qRegisterMetaType<Bad::Stub>("Bad::Stub");
    // -1 and 4 are the nearest values on either side of the range 0 to 3, and 40 lies well beyond
    // it.
    for (int kind : {-1, 4, 40}) {
        Support::Schema schema;
        schema.configuration.registerList(stub, schema.keep(new OddKind(kind)));
        EXPECT_EQ(buildError(schema), "(built)") << kind;
        // With no kind the lower 32 bits stay 0, so the descriptor is the shifted id alone; an id
        // of 1030 gives 1030 << 32.
        const Transform::Descriptor none = quint64(quint32(stub)) << 32;
        EXPECT_NE(schema.types->metaCollection(none), nullptr) << kind;
    }
}

TEST(ConfigurationBuild, PointerTypesStayRegisteredWhenALaterCheckFails) {
    Support::Schema schema;
    // Plain is registered under a name of its own, so that the pointer type looked up at the end
    // can only come from this test. The failure comes from WithUrl.
    schema.addClass<Bad::Plain>("Bad::Failing");
    schema.addClass<Bad::WithUrl>("Bad::WithUrl");
    EXPECT_NE(buildError(schema), "(built)");
    EXPECT_NE(QMetaType::type("Bad::Failing*"), 0);
}

TEST(ConfigurationBuild, SampleObjectsGoBackToTheirFactory) {
    Support::Schema schema;
    int balance = 0;
    auto* factory = schema.keep(new Bad::CountingFactory(&balance));
    schema.configuration.registerClass(qRegisterMetaType<Bad::Plain>("Bad::Counted"), factory);
    EXPECT_EQ(buildError(schema), "(built)");
    // Without this check a factory that was never used would also leave a balance of 0.
    EXPECT_GT(factory->created, 0);
    EXPECT_EQ(balance, 0);
}

// An outgoing part is an object or list property of a registered class;
// its class entry and the entry of the pointer type carry the mark, no
// other property does.
TEST(ConfigurationBuild, AnOutgoingPartIsAnObjectOrListPropertyOfARegisteredClass) {
    // Registers the classes of the params' object properties along with Params, so that a failing
    // build is due to the outgoing part, and returns the id of Params.
    const auto withParams = [](Support::Schema& schema) {
        schema.addClass<Fixture::Version>("Fixture::Version");
        schema.addClass<Fixture::Authentication>("Fixture::Authentication");
        return schema.addClass<Fixture::Params>("Fixture::Params");
    };
    Support::Schema schema;
    schema.configuration.registerOutgoingPart(withParams(schema), "version");
    ASSERT_EQ(buildError(schema), "(built)");
    for (const char* entry : {"Fixture::Params", "Fixture::Params*"}) {
        SCOPED_TRACE(entry);
        const Transform::MetaClass* params =
            schema.types->metaClass(schema.types->descriptor(entry));
        ASSERT_NE(params, nullptr);
        QStringList outgoing;
        for (const Transform::MetaProperty& property : params->properties()) {
            if (property.isOutgoing())
                outgoing << property.nameText();
        }
        EXPECT_EQ(outgoing, QStringList({"version"}));
    }
    const struct {
        const char* property;
        // False registers the part on QString's id instead, a known type that is a value and no
        // class.
        bool ofParams;
        const char* error;
    } refused[] = {
        {"wristUnitName", true,
         "Outgoing part 'wristUnitName' is no object or list property of class "
         "'Fixture::Params'!"},
        {"nothing", true,
         "Outgoing part 'nothing' is no object or list property of class 'Fixture::Params'!"},
        {"version", false,
         "Outgoing part 'version' of type 'QString', which is no registered class!"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.property);
        Support::Schema bad;
        const int params = withParams(bad);
        bad.configuration.registerOutgoingPart(c.ofParams ? params : int(QMetaType::QString),
                                               c.property);
        EXPECT_EQ(buildError(bad), c.error);
    }
}

// An item key is a value property of a registered class; the class's
// entry and its pointer type's carry it, and so do the entries of classes
// derived from it, unless they name their own; a second key named for a
// class replaces the first. A property of another kind, or a class that is
// not registered, fails the build.
TEST(ConfigurationBuild, AnItemKeyIsAValuePropertyOfARegisteredClass) {
    // The expectation is not fatal, so a missing entry is guarded again below and gives "(none)",
    // as does an entry without a key.
    const auto keyOf = [](const Transform::Types& types, const char* entry) {
        const Transform::MetaClass* meta = types.metaClass(types.descriptor(entry));
        EXPECT_NE(meta, nullptr) << entry;
        const Transform::MetaProperty* key = meta ? meta->itemKey() : nullptr;
        return key ? QString::fromLatin1(key->name()) : QStringLiteral("(none)");
    };
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> keys; // class, property
        // The order has to match the list of entries looked up in the loop below, since the two
        // lists are compared position by position.
        QStringList expected; // of Lap, Lap*, AutoLap, AutoLap*, Sample
    } cases[] = {
        {"the base class's",
         {{"Fixture::Lap", "number"}},
         {"number", "number", "number", "number", "(none)"}},
        {"a derived class's own",
         {{"Fixture::Lap", "number"}, {"Fixture::AutoLap", "reason"}},
         {"number", "number", "reason", "reason", "(none)"}},
        {"a derived class's alone",
         {{"Fixture::AutoLap", "number"}},
         {"(none)", "(none)", "number", "number", "(none)"}},
        {"named twice",
         {{"Fixture::Lap", "number"}, {"Fixture::Lap", "distance"}},
         {"distance", "distance", "distance", "distance", "(none)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Support::Schema schema;
        const QHash<QByteArray, int> ids = {
            {"Fixture::Lap", schema.addClass<Fixture::Lap>("Fixture::Lap")},
            {"Fixture::AutoLap", schema.addClass<Fixture::AutoLap>("Fixture::AutoLap")}};
        schema.addClass<Fixture::Sample>("Fixture::Sample");
        // The keys are registered in table order, which is what makes "distance" win over "number"
        // in the case named twice.
        for (const auto& key : c.keys)
            schema.configuration.registerItemKey(ids.value(key.first), key.second);
        ASSERT_EQ(buildError(schema), "(built)");
        QStringList got;
        for (const char* entry : {"Fixture::Lap", "Fixture::Lap*", "Fixture::AutoLap",
                                  "Fixture::AutoLap*", "Fixture::Sample"})
            got << keyOf(*schema.types, entry);
        EXPECT_EQ(got, c.expected);
    }
    const struct {
        const char* property;
        const char* ofClass; // null: a type that is no registered class
        const char* error;
    } refused[] = {
        {"version", "Fixture::Params",
         "Item key 'version' is no value property of class 'Fixture::Params'!"},
        {"authentication", "Fixture::Params",
         "Item key 'authentication' is no value property of class 'Fixture::Params'!"},
        {"laps", "Fixture::Message",
         "Item key 'laps' is no value property of class 'Fixture::Message'!"},
        {"nothing", "Fixture::Lap",
         "Item key 'nothing' is no value property of class "
         "'Fixture::Lap'!"},
        {"number", nullptr, "Item key 'number' of type 'QString', which is no registered class!"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.property);
        Support::Schema bad;
        Fixture::registerAll(bad);
        // The class is found by its meta-type name, so registerAll() has to run first; a null
        // class stands for QString, which is registered only as a value.
        bad.configuration.registerItemKey(
            c.ofClass ? QMetaType::type(c.ofClass) : int(QMetaType::QString), c.property);
        EXPECT_EQ(buildError(bad), c.error);
    }
}

TEST(ConfigurationRegistry, RegisteringAnIdTwiceKeepsTheSecond) {
    Support::Schema schema(false);
    auto* first = schema.keep(new Transform::QVariantConverter<int, QMetaType::Int>());
    auto* second = schema.keep(new Transform::QVariantConverter<int, QMetaType::Int>());
    schema.configuration.registerValue(QMetaType::Int, first);
    schema.configuration.registerValue(QMetaType::Int, second);
    const Transform::Types& types = schema.build();
    // Int has id 2, so the descriptor is 2 << 32 plus the lower bits. The next line differs only
    // in the field at bit 16, 2 in place of 1, and finds no converter: the whole descriptor
    // counts, not just the type id.
    EXPECT_EQ(types.converter((quint64(QMetaType::Int) << 32) | (1u << 16) | 0x400), second);
    EXPECT_EQ(types.converter((quint64(QMetaType::Int) << 32) | (2u << 16) | 0x400), nullptr);

    Support::Schema classes;
    int balance = 0;
    auto* firstFactory = classes.keep(new Bad::CountingFactory(&balance));
    auto* secondFactory = classes.keep(new Bad::CountingFactory(&balance));
    const int id = qRegisterMetaType<Bad::Plain>("Bad::Plain");
    classes.configuration.registerClass(id, firstFactory);
    classes.configuration.registerClass(id, secondFactory);
    const Transform::MetaClass* entry =
        classes.build().metaClass(classes.types->descriptor("Bad::Plain"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->factory(), secondFactory);
    // The replaced factory is not even asked for a sample object.
    EXPECT_EQ(firstFactory->created, 0);
}

TEST(ConfigurationRegistry, CopiesShareOneRegistry) {
    Support::Schema schema;
    Transform::Configuration copy(false);
    // The copy is taken before the class is registered, so finding the class through it shows a
    // shared registry and not a snapshot.
    copy = schema.configuration;
    schema.addClass<Bad::Plain>("Bad::Plain");
    const Transform::Configuration constructed(copy);
    // The model comes from a temporary configuration and is queried after that temporary is gone.
    std::unique_ptr<Transform::Types> types(Transform::Configuration(constructed).build());
    EXPECT_NE(types->descriptor("Bad::Plain"), 0u);
}

TEST(ConfigurationRegistry, AnEmptyConfigurationBuildsAnEmptyModel) {
    Transform::Configuration empty(false);
    std::unique_ptr<Transform::Types> types(empty.build());
    ASSERT_NE(types, nullptr);
    // 0 is the answer for a name the model does not hold, even if Qt itself knows the type from
    // another test.
    EXPECT_EQ(types->descriptor("Fixture::Version"), 0u);
    EXPECT_EQ(types->converter((quint64(QMetaType::Int) << 32) | (1u << 16) | 0x400), nullptr);
}

TEST(ConfigurationRegistry, ExceptionsCopyTheirMessage) {
    ConfigurationException a(QStringLiteral("one"));
    ConfigurationException b(a);
    ConfigurationException c(QStringLiteral("two"));
    // The text passes through a copy construction and then an assignment over a different message,
    // so both have to carry it.
    c = b;
    EXPECT_EQ(c.message(), "one");
}

TEST(ConfigurationRegistry, UnregisterTypesRemovesRegisteredClasses) {
    Support::Schema schema;
    schema.addClass<Bad::Plain>("Bad::Gone");
    schema.build();
    ASSERT_NE(QMetaType::type("Bad::Gone"), 0);
    // Removes the name from Qt's process-wide registry, so the class uses a name no other test
    // relies on. Built-in Qt types such as QString remain.
    schema.configuration.unregisterTypes();
    EXPECT_EQ(QMetaType::type("Bad::Gone"), 0);
    EXPECT_EQ(QMetaType::type("QString"), int(QMetaType::QString));
}

} // namespace

#include "configuration_test.moc"
