// List collections and factories: keys, refused keys, pointer ownership,
// sharing between copies, registration names, and lists filled from XML.
#include "corvid/web/objects/collections.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/registration.h"
#include "corvid/web/objects/tests/schema.h"

#include "otransform/configuration.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Corvid::Object::Authentication;
using Corvid::Object::Version;
using Transform::List;

// QVariant copies the value behind the pointer by its type id, so the local Version may end with
// the call. The type name has to be registered beforehand, since an unknown name gives id 0 and an
// invalid variant.
QVariant versionItem(int major) {
    Version version;
    version.setMajor(major);
    return QVariant(QMetaType::type("Corvid::Object::Version"), &version);
}

// The variant stores the pointer itself, hence the address of the parameter. Destroying the
// variant does not delete the object; who owns it is decided by the list it is inserted into.
QVariant authenticationItem(Authentication* item) {
    return QVariant(QMetaType::type("Corvid::Object::Authentication*"), &item);
}

// The cast is unchecked, so the variant has to hold a Version by value. An invalid variant would
// give a null pointer here.
int majorIn(const QVariant& item) {
    return static_cast<const Version*>(item.constData())->major();
}

// Reduces the versions to plain numbers, so that one comparison covers the count, the order and
// the content, and a failure prints readable values.
QList<int> majors(const QList<Version>& list) {
    QList<int> result;
    for (const Version& version : list)
        result.append(version.major());
    return result;
}

TEST(ListCollection, KeysAppendOverwriteOrAreRefused) {
    QList<Version> storage;
    List<Version> list("Corvid::Object::Version", &storage, "version");
    struct Step {
        int key;
        int major;
        QList<int> after;
    };
    // The steps build on each other in one storage. A key below the size overwrites, a key equal
    // to the size appends, and others are refused: with three items, key 4 would leave a gap and
    // changes nothing, while key 3 then appends 13.
    const Step steps[] = {
        {0, 10, {10}},          {1, 11, {10, 11}},      {2, 12, {10, 11, 12}},
        {1, 21, {10, 21, 12}},  {-1, 99, {10, 21, 12}}, {4, 99, {10, 21, 12}},
        {3, 13, {10, 21, 12, 13}},
    };
    for (const Step& step : steps) {
        list.insert(QVariant(step.key), versionItem(step.major));
        EXPECT_EQ(majors(storage), step.after) << "key " << step.key;
    }
    // Items of another type and keys that are no number are refused too.
    list.insert(QVariant(0), authenticationItem(nullptr));
    // QVariant("x").toInt() yields 0, so without a check that the conversion succeeded the 5 would
    // overwrite the 10 at index 0.
    list.insert(QVariant(QStringLiteral("x")), versionItem(5));
    EXPECT_EQ(majors(storage), (QList<int>{10, 21, 12, 13}));

    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(majorIn(list.item(QVariant(1))), 21);
    // Reading ends one earlier than inserting: with four items, key 4 would be accepted by
    // insert() as an append but has no item to return.
    EXPECT_FALSE(list.item(QVariant(4)).isValid());
    EXPECT_FALSE(list.item(QVariant(-1)).isValid());
}

// Inserting hands the object over to the list, even when the key is refused. The QPointers show
// this, as each becomes null when its object is destroyed.
TEST(ListCollection, PointerItemsRefusedOrReplacedAreFreed) {
    QList<Authentication*> storage;
    List<Authentication*> list("Corvid::Object::Authentication*", &storage, nullptr);
    auto* first = new Authentication();
    auto* second = new Authentication();
    QPointer<Authentication> firstAlive(first);
    QPointer<Authentication> secondAlive(second);
    list.insert(QVariant(0), authenticationItem(first));
    list.insert(QVariant(1), authenticationItem(second));

    auto* replacement = new Authentication();
    list.insert(QVariant(0), authenticationItem(replacement));
    // The overwritten object must be gone by now, since the list held the only pointer that would
    // still be used to free it.
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_EQ(storage, (QList<Authentication*>{replacement, second}));
    // The same pointer again replaces nothing.
    list.insert(QVariant(0), authenticationItem(replacement));
    // Freeing the old item without comparing the pointers first would leave a dangling pointer in
    // slot 0, and the delete at the end of the test would free it twice.
    EXPECT_EQ(storage.at(0), replacement);

    // The storage holds two items, so 2 is the only key that would append; -1, 3 and 100 all miss
    // it. A refused object has no other owner and would leak if insert() just returned.
    for (int key : {-1, 3, 100}) {
        auto* refused = new Authentication();
        QPointer<Authentication> refusedAlive(refused);
        list.insert(QVariant(key), authenticationItem(refused));
        EXPECT_TRUE(refusedAlive.isNull()) << key;
    }
    EXPECT_EQ(storage.size(), 2);

    // Clearing drops the pointers; the objects stay with their owner.
    EXPECT_EQ(list.clear(), 2);
    EXPECT_EQ(list.count(), 0);
    // After clear() nothing else refers to the two objects, so the test deletes them itself.
    EXPECT_FALSE(secondAlive.isNull());
    delete replacement;
    delete second;
}

TEST(ListCollection, IterationAndCopiesViewOneList) {
    QList<Version> storage;
    const List<Version> list("Corvid::Object::Version", &storage, "version");
    // The cursor is made while the list is still empty. Reaching the end does not finish it: after
    // the two inserts below, the same cursor delivers both items.
    void* cursor = list.createIterator();
    const QPair<QVariant, QVariant> none = list.next(cursor);
    EXPECT_FALSE(none.first.isValid());
    EXPECT_FALSE(none.second.isValid());

    // The copy points at the same storage, so what is inserted through it is counted and iterated
    // through the original, and clearing it empties the storage for both.
    List<Version> copy(list);
    copy.insert(QVariant(0), versionItem(1));
    copy.insert(QVariant(1), versionItem(2));
    EXPECT_EQ(list.count(), 2);
    QList<int> seen;
    for (QPair<QVariant, QVariant> pair = list.next(cursor); pair.first.isValid();
         pair = list.next(cursor)) {
        // The key delivered with each item is its position, which equals the number of items seen
        // so far: 0 for the first, 1 for the second.
        EXPECT_EQ(pair.first.toInt(), seen.size());
        seen.append(majorIn(pair.second));
    }
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_FALSE(list.next(cursor).second.isValid());
    // The cursor is an untyped pointer that C++ does not clean up, so it goes back to the list
    // that made it.
    list.deleteIterator(cursor);

    // A key given again overwrites: the last item stays.
    QList<Version> zeros;
    List<Version> zeroList("Corvid::Object::Version", &zeros, nullptr);
    for (int major : {1, 2, 3})
        zeroList.insert(QVariant(0), versionItem(major));
    EXPECT_EQ(majors(zeros), (QList<int>{3}));
    EXPECT_EQ(copy.clear(), 2);
    EXPECT_TRUE(storage.isEmpty());
}

// The item type is looked up by name when the list is made. With an unknown name the id is 0, so
// item() gives an invalid variant although the storage has one item, and insert() refuses a
// Version because its type does not match.
TEST(ListCollection, AListMadeBeforeItsItemTypeHasNone) {
    QList<Version> storage{Version()};
    List<Version> list("No::Such::Type", &storage, "item");
    EXPECT_EQ(list.itemType(), 0);
    EXPECT_FALSE(list.item(QVariant(0)).isValid());
    list.insert(QVariant(1), versionItem(1));
    EXPECT_EQ(storage.size(), 1);
    // A default-made list has no storage at all and still has to answer count() with 0.
    const List<Version> bare;
    EXPECT_EQ(bare.count(), 0);
    EXPECT_EQ(bare.itemName(), nullptr);
}

TEST(Registration, ListTypesAndPrototypes) {
    // What is registered stays registered, as in the program.
    static Transform::Configuration& configuration = *new Transform::Configuration(false);
    // The id has to be the one QMetaType gives for the composed name "List<...>", because other
    // code finds the type by that text.
    const int id = Common::registerList<Authentication*>(configuration,
                                                         "Corvid::Object::Authentication*");
    EXPECT_EQ(id, QMetaType::type("List<Corvid::Object::Authentication*>"));
    EXPECT_STREQ(QMetaType::typeName(id), "List<Corvid::Object::Authentication*>");
    const int pointer = QMetaType::type("Corvid::Object::Authentication*");
    Transform::DefaultFactory<Authentication> factory;
    EXPECT_EQ(factory.registerPointerType("Corvid::Object::Authentication*"), pointer);

    // A class registered again keeps its id.
    EXPECT_EQ(Common::registerClass<Version>(configuration, "Corvid::Object::Version"),
              QMetaType::type("Corvid::Object::Version"));

    // A prototype has no storage; it only answers questions about its types, so a null pointer is
    // enough for these calls.
    const List<Authentication*> prototype("Corvid::Object::Authentication*", nullptr, "item");
    EXPECT_EQ(prototype.kind(), 0);
    EXPECT_EQ(prototype.keyType(), int(QMetaType::Int));
    EXPECT_EQ(prototype.itemType(), pointer);
    EXPECT_STREQ(prototype.itemName(), "item");

    std::unique_ptr<QObject> made(factory.create());
    EXPECT_TRUE(qobject_cast<Authentication*>(made.get()));
    EXPECT_EQ(made->objectName(), "authentication");
    // release() gives up the ownership before destroy() takes the object; with get() it would be
    // deleted a second time at the end of the test.
    factory.destroy(made.release());
    factory.destroy(nullptr);
}

TEST(ListsInDocuments, ItemsAreWrittenWithIndexesAndReadBack) {
    Schema::Holder holder;
    holder.versionList.append(Version());
    holder.versionList[0].setMajor(7);
    holder.authenticationList.append(new Authentication());
    holder.authenticationList[0]->setEmail(QStringLiteral("a@example.org"));
    // The object name becomes the root element, so the reading side below is given the same name.
    holder.setObjectName(QStringLiteral("holder"));
    const QString xml = Schema::render(holder);
    EXPECT_EQ(xml, "<holder><versions><version index=\"0\"><major>7</major><minor>0</minor>"
                   "<build>0</build></version></versions><authentications>"
                   "<authentication index=\"0\"><email>a@example.org</email></authentication>"
                   "</authentications></holder>");

    Schema::Holder back;
    back.setObjectName(QStringLiteral("holder"));
    Schema::read(xml, back);
    EXPECT_EQ(majors(back.versionList), (QList<int>{7}));
    ASSERT_EQ(back.authenticationList.size(), 1);
    EXPECT_EQ(back.authenticationList[0]->email(), "a@example.org");

    // A copy builds its own views over its own lists.
    Schema::Holder copy(holder);
    // The copied list has one item, so key 1 appends. Had the copy kept the source's view, the 8
    // would have ended up in holder.versionList.
    copy.versions().insert(QVariant(1), versionItem(8));
    EXPECT_EQ(majors(copy.versionList), (QList<int>{7, 8}));
    EXPECT_EQ(majors(holder.versionList), (QList<int>{7}));
}

// Lists read from documents hold every item, in the order of the items'
// indexes however they are numbered; indexes that cannot be placed make
// the document no answer, and nothing is made for its items.
TEST(ListsInDocuments, ItemsAreReadInTheOrderOfTheirIndexes) {
    Schema::Holder holder;
    holder.setObjectName(QStringLiteral("holder"));
    // Sorting by index puts -1 before 1 before 5, whatever the order in the document and however
    // wide the gaps. The version without an index comes after the one numbered 2, as it does in
    // the document.
    EXPECT_TRUE(Schema::read("<holder><authentications>"
                             "<authentication index=\"5\"><email>far</email></authentication>"
                             "<authentication index=\"-1\"><email>minus</email></authentication>"
                             "<authentication index=\"1\"><email>one</email></authentication>"
                             "</authentications><versions>"
                             "<version index=\"2\"><major>2</major></version>"
                             "<version><major>1</major></version>"
                             "</versions></holder>",
                             holder));
    QStringList emails;
    for (const Authentication* authentication : holder.authenticationList)
        emails << authentication->email();
    EXPECT_EQ(emails, (QStringList{"minus", "one", "far"}));
    EXPECT_EQ(majors(holder.versionList), (QList<int>{2, 1}));

    Schema::Holder twice;
    twice.setObjectName(QStringLiteral("holder"));
    EXPECT_FALSE(Schema::read("<holder><authentications>"
                              "<authentication index=\"0\"><email>first</email></authentication>"
                              "<authentication index=\"0\"><email>again</email></authentication>"
                              "</authentications></holder>",
                              twice));
    // Two items claim index 0, so their order is undecided. The whole reading fails, and the first
    // item is not left behind either.
    EXPECT_TRUE(twice.authenticationList.isEmpty());
}

} // namespace
