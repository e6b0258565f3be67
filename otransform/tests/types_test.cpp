// The type model: descriptor layout and counters, entries and their
// properties, enumeration entries, lookups by name and by object.
#include "otransform/tests/fixture.h"

#include <gtest/gtest.h>

namespace Enums {

// Checks the type model from the bit layout of a descriptor up to writing a property through its
// entry. The small QObject classes declared first have clashing enumeration names, keys that share
// a value, or a namespace left out on registration. Tests that need such cases build their own
// Support::Schema, while the others read the model from Fixture::types(). The usual path is from a
// type name to a descriptor, from there to a MetaClass entry, and on to its properties and their
// converters.
class First : public QObject {
    Q_OBJECT
    Q_ENUMS(Type Level)
    Q_PROPERTY(Type type READ type WRITE setType)
    Q_PROPERTY(Level level READ level)
public:
    enum Type { Alpha = 1, Beta = 2 };
    // Low and Minimum share the value 0, which lets a test see which key names the value when it
    // is written.
    enum Level { Low = 0, Minimum = 0, High = 1 };
    First() = default;
    // QObject cannot be copied, so the copy starts from a fresh QObject. Registering the class
    // with qRegisterMetaType needs a public copy constructor as well as a default one.
    First(const First&) : QObject() {}
    Type type() const { return Alpha; }
    void setType(Type) {}
    Level level() const { return Low; }
};

// Its enumeration has the same bare name as the one in First but a different key and value, so the
// two collide in a model that registers both classes.
class Second : public QObject {
    Q_OBJECT
    Q_ENUMS(Type)
    Q_PROPERTY(Type type READ type)
public:
    enum Type { Gamma = 7 };
    Second() = default;
    Second(const Second&) : QObject() {}
    Type type() const { return Gamma; }
};

// An enumeration registered with Qt but used by no property.
class Palette : public QObject {
    Q_OBJECT
    Q_ENUMS(Color)
public:
    enum Color { Red = 1, Green = 2 };
    Palette() = default;
    Palette(const Palette&) : QObject() {}
};

} // namespace Enums

namespace Bare {

// Lives in a namespace but is registered as plain "Thing", so its meta-object's class name,
// "Bare::Thing", differs from the registered name.
class Thing : public QObject {
    Q_OBJECT
    Q_PROPERTY(int size READ size)
public:
    Thing() = default;
    Thing(const Thing&) : QObject() {}
    int size() const { return 3; }
};

} // namespace Bare

namespace {

using Transform::Descriptor;
using Transform::MetaType;

// Builds the expected descriptor by hand: the Qt type id in the upper 32 bits, the index from bit
// 16 and the kind from bit 8. For example, make(7, 2, 8) gives 0x0000000700020800.
Descriptor make(int qtype, int index, int kind) {
    return (Descriptor(quint32(qtype)) << 32) | (Descriptor(index) << 16) | (Descriptor(kind) << 8);
}

struct KindCase {
    int kind;
    bool isClass, isPointer, isValue, isEnum, isAnyValue, isFlags, isCollection;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class DescriptorKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(DescriptorKinds, AnswerTheBitTests) {
    const KindCase& c = GetParam();
    // The type id and the index stay fixed while the kind varies, so a differing answer can come
    // from the kind bits alone.
    const Descriptor d = make(1234, 5, c.kind);
    EXPECT_EQ(MetaType::isClass(d), c.isClass);
    EXPECT_EQ(MetaType::isPointer(d), c.isPointer);
    EXPECT_EQ(MetaType::isValue(d), c.isValue);
    EXPECT_EQ(MetaType::isEnum(d), c.isEnum);
    EXPECT_EQ(MetaType::isAnyValue(d), c.isAnyValue);
    EXPECT_EQ(MetaType::isFlags(d), c.isFlags);
    EXPECT_EQ(MetaType::isCollection(d), c.isCollection);
    EXPECT_EQ(MetaType::qtype(d), 1234);
}

// Kind 12 is 4 | 8, so it answers both isValue and isEnum. Kind 48 is 16 | 32 and answers
// isCollection, just as 16, 32 and 64 do on their own.
INSTANTIATE_TEST_SUITE_P(
    Layout, DescriptorKinds,
    ::testing::Values(KindCase{1, true, false, false, false, false, false, false},
                      KindCase{2, false, true, false, false, false, false, false},
                      // isFlags answers like isAnyValue for every value kind.
                      KindCase{4, false, false, true, false, true, true, false},
                      KindCase{8, false, false, false, true, true, true, false},
                      KindCase{12, false, false, true, true, true, true, false},
                      KindCase{16, false, false, false, false, false, false, true},
                      KindCase{32, false, false, false, false, false, false, true},
                      KindCase{48, false, false, false, false, false, false, true},
                      KindCase{64, false, false, false, false, false, false, true}));

// Each call may advance a counter, so the order of these lines matters. Kinds 4, 8 and 12 share
// one counter and get 1, 2, 3; kinds 1 and 2 share a second; kinds 16 and 64 share a third.
TEST(TypeFactory, ThreeCountersByKindGroup) {
    Transform::Config::TypeFactory factory;
    EXPECT_EQ(MetaType::descriptor(0x12345, 4, factory), make(0x12345, 1, 4));
    EXPECT_EQ(MetaType::descriptor(7, 8, factory), make(7, 2, 8));
    EXPECT_EQ(MetaType::descriptor(7, 12, factory), make(7, 3, 12));
    EXPECT_EQ(MetaType::descriptor(9, 1, factory), make(9, 1, 1));
    EXPECT_EQ(MetaType::descriptor(9, 2, factory), make(9, 2, 2));
    EXPECT_EQ(MetaType::descriptor(11, 16, factory), make(11, 1, 16));
    EXPECT_EQ(MetaType::descriptor(11, 64, factory), make(11, 2, 64));
    // Kinds 0 and 80 belong to none of the three groups and get index 0.
    EXPECT_EQ(MetaType::descriptor(13, 0, factory), make(13, 0, 0));
    EXPECT_EQ(MetaType::descriptor(13, 80, factory), make(13, 0, 80));
    // The value counter goes on from 3 to 4, which shows that the class, collection and ungrouped
    // calls in between left it alone.
    EXPECT_EQ(MetaType::descriptor(5, 4, factory), make(5, 4, 4));
    // A type id of -1 fills the upper half with ones, and qtype() must give it back as a signed
    // -1.
    const Descriptor top = MetaType::descriptor(-1, 1, factory);
    EXPECT_EQ(top >> 32, 0xffffffffu);
    EXPECT_EQ(MetaType::qtype(top), -1);
}

// Values and classes are counted apart, so index 1 occurs in both groups and the kind and type id
// tell the descriptors apart. The test relies on bool being the first value type and Version the
// first class registered.
TEST(TypeModel, FirstValueAndFirstClassBothGetIndexOne) {
    const Transform::Types& types = Fixture::types();
    EXPECT_NE(types.converter(make(QMetaType::Bool, 1, 4)), nullptr);
    const Descriptor version = types.descriptor("Fixture::Version");
    EXPECT_EQ(version, make(QMetaType::type("Fixture::Version"), 1, 1));
}

// Keeps the order of properties(), so comparing the lists checks the order as well as the names.
QStringList names(const Transform::MetaClass* entry) {
    QStringList result;
    for (const auto& p : entry->properties())
        result << QString::fromLatin1(p.name());
    return result;
}

// Qt numbers inherited properties before a class's own, so QObject's objectName would lead each
// list if the model kept it. For AutoLap, the inherited number and distance come before reason.
TEST(TypeModel, PropertiesInheritedFirstWithoutObjectName) {
    const Transform::Types& types = Fixture::types();
    EXPECT_EQ(names(types.metaClass(types.descriptor("Fixture::Version"))),
              QStringList({"major", "minor", "release", "build"}));
    EXPECT_EQ(names(types.metaClass(types.descriptor("Fixture::AutoLap"))),
              QStringList({"number", "distance", "reason"}));
}

TEST(TypeModel, PointerEntryHasItsOwnDescriptorAndTheClassProperties) {
    const Transform::Types& types = Fixture::types();
    const Descriptor lap = types.descriptor("Fixture::Lap");
    const Descriptor pointer = types.descriptor("Fixture::Lap*");
    // 0 is the answer for an unknown name, so going on with it would make the checks below
    // meaningless.
    ASSERT_NE(pointer, 0u);
    EXPECT_NE(pointer, lap);
    EXPECT_EQ(MetaType::kind(pointer), 2);
    EXPECT_EQ(MetaType::qtype(pointer), QMetaType::type("Fixture::Lap*"));
    EXPECT_EQ(names(types.metaClass(pointer)), names(types.metaClass(lap)));
    EXPECT_STREQ(types.metaClass(pointer)->typeName(), "Fixture::Lap*");
}

TEST(TypeModel, DescriptorByNameFindsOnlyClassesAndPointers) {
    const Transform::Types& types = Fixture::types();
    // Value and collection types are part of the model, yet a lookup by name answers 0 for them,
    // the same as for an unknown or null name.
    EXPECT_EQ(types.descriptor("int"), 0u);
    EXPECT_EQ(types.descriptor("Nullable<int>"), 0u);
    EXPECT_EQ(types.descriptor("List<Fixture::Sample>"), 0u);
    EXPECT_EQ(types.descriptor("No::Such"), 0u);
    EXPECT_EQ(types.descriptor(nullptr), 0u);
}

TEST(TypeModel, EnumPropertiesUseTheClassicUserType) {
    // Q_ENUMS leaves the enumeration unregistered, so Qt reports int; a
    // registered enumeration type would fail the property check instead.
    const QMetaObject& meta = Fixture::Message::staticMetaObject;
    const QMetaProperty kind = meta.property(meta.indexOfProperty("kind"));
    const QMetaProperty options = meta.property(meta.indexOfProperty("options"));
    EXPECT_EQ(kind.userType(), int(QMetaType::Int));
    EXPECT_EQ(options.userType(), int(QMetaType::Int));

    const Transform::MetaClass* entry =
        Fixture::types().metaClass(Fixture::descriptorOf("Fixture::Message"));
    const Descriptor kindType = entry->property("kind")->type();
    const Descriptor optionsType = entry->property("options")->type();
    // Both properties carry the type id of int, so the kind alone, 8 for the enumeration and 12
    // for the flags, leads to the right converter.
    EXPECT_EQ(MetaType::kind(kindType), 8);
    EXPECT_EQ(MetaType::qtype(kindType), int(QMetaType::Int));
    EXPECT_EQ(MetaType::kind(optionsType), 12);
    EXPECT_EQ(MetaType::qtype(optionsType), int(QMetaType::Int));
}

TEST(TypeModel, EnumerationEntriesAreKeyedByBareNameFirstOneWins) {
    // First has to be registered before Second, because the earlier enumeration called Type is the
    // one that stays in the model.
    Support::Schema schema;
    schema.addClass<Enums::First>("Enums::First");
    schema.addClass<Enums::Second>("Enums::Second");
    qRegisterMetaType<Enums::Palette::Color>("Enums::Palette::Color");
    schema.addClass<Enums::Palette>("Enums::Palette");
    const Transform::Types& types = schema.build();

    const Descriptor first =
        types.metaClass(types.descriptor("Enums::First"))->property("type")->type();
    const Descriptor second =
        types.metaClass(types.descriptor("Enums::Second"))->property("type")->type();
    EXPECT_EQ(first, second);
    const Transform::ValueConverter* type = types.converter(first);
    EXPECT_EQ(type->toString(QVariant(2)), "Beta");
    // 7 is Gamma in Second, but both properties share the entry made from First, which has no key
    // for 7, so the text is null.
    EXPECT_TRUE(type->toString(QVariant(7)).isNull());

    // Keys sharing a value: the last one names it, and each one reads.
    const Descriptor level =
        types.metaClass(types.descriptor("Enums::First"))->property("level")->type();
    EXPECT_EQ(types.converter(level)->toString(QVariant(0)), "Minimum");
    for (const char* key : {"Low", "Minimum"}) {
        // Starts as false so that a read which leaves the flag untouched fails the check.
        bool lawful = false;
        EXPECT_EQ(types.converter(level)->read(QString::fromLatin1(key), &lawful), QVariant(0));
        EXPECT_TRUE(lawful) << key;
    }

    // A registered enumeration without a property still gets an entry.
    const int color = QMetaType::type("Enums::Palette::Color");
    const Transform::ValueConverter* palette = nullptr;
    // The index depends on how many value types were counted earlier, so the test tries 1 to 31
    // with kind 8 until a descriptor matches.
    for (int index = 1; index < 32 && !palette; ++index)
        palette = types.converter(make(color, index, 8));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->toString(QVariant(2)), "Green");
}

TEST(TypeModel, MetaClassByObjectFallsBackToTheBareClassName) {
    Support::Schema schema;
    schema.addClass<Bare::Thing>("Thing");
    const Transform::Types& types = schema.build();
    Bare::Thing thing;
    // The full name "Bare::Thing" was not registered, so the lookup has to drop the namespace and
    // find "Thing".
    const Transform::MetaClass* entry = types.metaClass(&thing);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type(), types.descriptor("Thing"));
    QObject unrelated;
    EXPECT_EQ(types.metaClass(&unrelated), nullptr);
    EXPECT_EQ(types.metaClass(static_cast<const QObject*>(nullptr)), nullptr);
}

TEST(TypeModel, MetaClassByObjectFindsDerivedRegisteredClasses) {
    // Lap is registered too, so the entry must come from the object's own class and not from its
    // base.
    Fixture::AutoLap lap;
    const Transform::MetaClass* entry = Fixture::types().metaClass(&lap);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type(), Fixture::descriptorOf("Fixture::AutoLap"));
}

// What the writer names a list's items is known to the model: the item
// name a fresh object's collection gives, or, where it gives none, the
// item's own class, which may be any class derived from the declared one.
TEST(TypeModel, ListsKnowTheirItemNamesAndClassesTheirDerivedOnes) {
    const Transform::Types& types = Fixture::types();
    const Transform::MetaClass* message = types.metaClass(types.descriptor("Fixture::Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("samples")->itemName(), "sample");
    // The null text means that no item name is given. It is checked with isNull() because an empty
    // QString would compare equal to a null one.
    EXPECT_TRUE(message->property("laps")->itemName().isNull());
    EXPECT_TRUE(message->property("name")->itemName().isNull());
    EXPECT_EQ(types.metaClass(types.descriptor("Fixture::Plan"))->property("sessions")->itemName(),
              "sessions");

    const auto derived = [&](const char* name) {
        QStringList found;
        for (const Transform::MetaClass* entry : types.derivedClasses(types.descriptor(name)))
            found << QString::fromLatin1(entry->typeName());
        return found;
    };
    EXPECT_EQ(derived("Fixture::Lap"), QStringList("Fixture::AutoLap"));
    // Asking for the pointer type of Lap gives the same answer as asking for the class, and the
    // derived class is listed under its plain name without the star.
    EXPECT_EQ(derived("Fixture::Lap*"), QStringList("Fixture::AutoLap"));
    EXPECT_TRUE(derived("Fixture::AutoLap").isEmpty());
    EXPECT_TRUE(derived("Fixture::Message").isEmpty());
    EXPECT_TRUE(types.derivedClasses(0).isEmpty());
}

TEST(MetaClass, VariantsHoldCopiesForClassesAndAddressesForPointers) {
    const Transform::Types& types = Fixture::types();
    const Transform::MetaClass* byValue = types.metaClass(types.descriptor("Fixture::Version"));
    const Transform::MetaClass* byPointer = types.metaClass(types.descriptor("Fixture::Lap*"));
    Fixture::Version version;
    version.setBuild(7);
    const QVariant copy = byValue->toVariant(&version);
    QObject* inside = byValue->fromVariant(copy);
    ASSERT_NE(inside, nullptr);
    // The address differs because the variant holds its own copy, while the build number 7 shows
    // that the content was copied along.
    EXPECT_NE(inside, &version);
    EXPECT_EQ(static_cast<Fixture::Version*>(inside)->build(), 7);

    Fixture::Lap lap;
    // The pointer entry stores the address itself, so the very same object comes back.
    EXPECT_EQ(byPointer->fromVariant(byPointer->toVariant(&lap)), &lap);
    // A variant of another type is not read as this one.
    EXPECT_EQ(byPointer->fromVariant(copy), nullptr);
    EXPECT_EQ(byValue->fromVariant(QVariant(5)), nullptr);
}

TEST(MetaProperty, FailedWriteWarnsWithTheDetails) {
    Fixture::Message message;
    const Transform::MetaClass* entry = Fixture::types().metaClass(&message);
    QStringList warnings;
    bool written;
    {
        // The collector lives just for this block, so Qt's previous message handler is back before
        // the assertions run. Its texts are copied out because they go with it.
        Support::Warnings logged;
        written = entry->property("samples")->write(&message, QVariant(5));
        warnings = logged.texts;
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), "Failed to write property samples ( List<Fixture::Sample> ) to "
                                "Fixture::Message with value QVariant(int, 5)");
    // A value of the right type goes through the same write(), which shows that the failure above
    // came from the value's type.
    EXPECT_TRUE(entry->property("name")->write(&message, QVariant(QStringLiteral("n"))));
    EXPECT_EQ(message.name(), "n");
}

} // namespace

#include "types_test.moc"
