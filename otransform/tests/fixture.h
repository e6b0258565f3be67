// Test classes: a message with every kind of property the mapping library
// handles (values, enumerations, flags, nullable values, a child by value, a
// pointer child, lists of values and of pointers), and a recursive node.
// Property type names are spelled exactly as they are registered.
#pragma once

#include "otransform/tests/support.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTime>

namespace Fixture {

using Support::List;
using Transform::Nullable;

// Gives the mapping tests a small object model whose properties are found through Qt's meta-object
// system. The order of the Q_PROPERTY lines is the order in which the writer tests expect
// elements, and property names, not accessor names, give the element names. QObject cannot be
// copied, so each class writes its own copy constructor, which copies the fields into a fresh
// QObject. Child pointers belong to the object that holds them and are copied deeply. Lists are
// exposed through views built on the object's own QList members, and the model from types() must
// exist before such an object is made.
class Version : public QObject {
    Q_OBJECT
    Q_PROPERTY(int major READ getMajor WRITE setMajor)
    Q_PROPERTY(int minor READ getMinor WRITE setMinor)
    Q_PROPERTY(Nullable<int> release READ release WRITE setRelease)
    Q_PROPERTY(int build READ build WRITE setBuild)
public:
    Version() = default;
    Version(const Version& other);
    // Copies the four fields and leaves the QObject part (parent, name, connections) alone. The
    // copy constructor calls it, so a new field has to be added only here.
    Version& operator=(const Version& other);
    int getMajor() const { return m_major; }
    void setMajor(int v) { m_major = v; }
    int getMinor() const { return m_minor; }
    void setMinor(int v) { m_minor = v; }
    Nullable<int> release() const { return m_release; }
    void setRelease(const Nullable<int>& v) { m_release = v; }
    int build() const { return m_build; }
    void setBuild(int v) { m_build = v; }

private:
    int m_major = 0;
    int m_minor = 0;
    // Null until set, which differs from 0: major, minor and build have no such absent state.
    Nullable<int> m_release;
    int m_build = 0;
};

// Has a copy constructor but no assignment, since QObject's is deleted. That is why Params holds
// it by pointer and clones it.
class Authentication : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString esn READ esn WRITE setEsn)
public:
    Authentication() = default;
    Authentication(const Authentication& other);
    QString email() const { return m_email; }
    void setEmail(const QString& v) { m_email = v; }
    QString esn() const { return m_esn; }
    void setEsn(const QString& v) { m_esn = v; }

private:
    // Starts as a null string, which the writer tells apart from an empty one set with "".
    QString m_email;
    QString m_esn;
};

class Params : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString wristUnitName READ wristUnitName WRITE setWristUnitName)
    Q_PROPERTY(Fixture::Version version READ version WRITE setVersion)
    Q_PROPERTY(Fixture::Authentication* authentication READ authentication WRITE setAuthentication)
public:
    Params() = default;
    // Clones the authentication when there is one, so the two objects never delete the same
    // pointer.
    Params(const Params& other);
    ~Params() override;
    QString wristUnitName() const { return m_wristUnitName; }
    void setWristUnitName(const QString& v) { m_wristUnitName = v; }
    // Returns a copy. Changing it does not change the params; the result has to go back through
    // setVersion.
    Version version() const { return m_version; }
    void setVersion(const Version& v) { m_version = v; }
    // The pointer stays owned by the params and is dead after the next setAuthentication with
    // another object.
    Authentication* authentication() const { return m_authentication; }
    // Takes ownership and deletes the previous object. Passing the current pointer is ignored,
    // because deleting it first would leave a dangling member; passing null just clears it.
    void setAuthentication(Authentication* v);

private:
    QString m_wristUnitName;
    Version m_version;
    Authentication* m_authentication = nullptr;
};

class Sample : public QObject {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
    Q_PROPERTY(double heartRate READ heartRate WRITE setHeartRate)
    Q_PROPERTY(Nullable<int> cadence READ cadence WRITE setCadence)
public:
    Sample() = default;
    Sample(const Sample& other);
    // QList holds samples by value, so they need to be both copied and assigned. The copy
    // constructor goes through this operator.
    Sample& operator=(const Sample& other);
    int offset() const { return m_offset; }
    void setOffset(int v) { m_offset = v; }
    double heartRate() const { return m_heartRate; }
    void setHeartRate(double v) { m_heartRate = v; }
    Nullable<int> cadence() const { return m_cadence; }
    void setCadence(const Nullable<int>& v) { m_cadence = v; }

private:
    int m_offset = 0;
    double m_heartRate = 0;
    Nullable<int> m_cadence;
};

class Lap : public QObject {
    Q_OBJECT
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(double distance READ distance WRITE setDistance)
public:
    Lap() = default;
    Lap(const Lap& other);
    // Copies by the real class. Copying through a Lap pointer with the copy constructor would cut
    // an AutoLap down to a Lap and lose its reason. The caller owns the result.
    virtual Lap* clone() const { return new Lap(*this); }
    int number() const { return m_number; }
    void setNumber(int v) { m_number = v; }
    double distance() const { return m_distance; }
    void setDistance(double v) { m_distance = v; }

private:
    int m_number = 0;
    double m_distance = 0;
};

class AutoLap : public Lap {
    Q_OBJECT
    Q_PROPERTY(QString reason READ reason WRITE setReason)
public:
    AutoLap() = default;
    AutoLap(const AutoLap& other);
    // A further subclass needs its own override too, or a copied message would hold AutoLap
    // objects in its place.
    Lap* clone() const override { return new AutoLap(*this); }
    QString reason() const { return m_reason; }
    void setReason(const QString& v) { m_reason = v; }

private:
    QString m_reason;
};

// Covers the property kinds in one class. The samples and laps properties have no WRITE, so they
// are filled through the lists behind them rather than replaced.
class Message : public QObject {
    Q_OBJECT
    Q_ENUMS(Kind)
    Q_FLAGS(Options)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(Kind kind READ kind WRITE setKind)
    Q_PROPERTY(Options options READ options WRITE setOptions)
    Q_PROPERTY(Nullable<int> count READ count WRITE setCount)
    Q_PROPERTY(bool flag READ flag WRITE setFlag)
    Q_PROPERTY(QChar letter READ letter WRITE setLetter)
    Q_PROPERTY(uint unsignedValue READ unsignedValue WRITE setUnsignedValue)
    Q_PROPERTY(qlonglong big READ big WRITE setBig)
    Q_PROPERTY(qulonglong huge READ huge WRITE setHuge)
    Q_PROPERTY(double ratio READ ratio WRITE setRatio)
    Q_PROPERTY(QDate day READ day WRITE setDay)
    Q_PROPERTY(QTime at READ at WRITE setAt)
    Q_PROPERTY(QDateTime when READ when WRITE setWhen)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags)
    Q_PROPERTY(Fixture::Params* params READ params WRITE setParams)
    Q_PROPERTY(Fixture::Version version READ version WRITE setVersion)
    Q_PROPERTY(List<Fixture::Sample> samples READ samples)
    Q_PROPERTY(List<Fixture::Lap*> laps READ laps)
public:
    // Fixed to int: an empty element reads as -1, the absent value.
    enum Kind : int { Unknown = 0, Run = 1, Ride = 2, Swim = 4 };
    // AB is the union of A and B, so a value can match more than one name: the flag A alone is
    // written as "A,AB".
    enum Option { A = 1, B = 2, AB = 3 };
    Q_DECLARE_FLAGS(Options, Option)

    Message();
    // Builds both views anew on this object's lists, since views taken from the other message
    // would refer to its lists. Samples are copied by value, laps one by one through clone, with
    // null entries kept in place.
    Message(const Message& other);
    // Deletes params and each lap in the list. Null laps are harmless, as delete ignores them.
    ~Message() override;

    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    Kind kind() const { return m_kind; }
    void setKind(Kind v) { m_kind = v; }
    Options options() const { return m_options; }
    void setOptions(Options v) { m_options = v; }
    Nullable<int> count() const { return m_count; }
    void setCount(const Nullable<int>& v) { m_count = v; }
    bool flag() const { return m_flag; }
    void setFlag(bool v) { m_flag = v; }
    QChar letter() const { return m_letter; }
    void setLetter(QChar v) { m_letter = v; }
    uint unsignedValue() const { return m_unsigned; }
    void setUnsignedValue(uint v) { m_unsigned = v; }
    qlonglong big() const { return m_big; }
    void setBig(qlonglong v) { m_big = v; }
    qulonglong huge() const { return m_huge; }
    void setHuge(qulonglong v) { m_huge = v; }
    double ratio() const { return m_ratio; }
    void setRatio(double v) { m_ratio = v; }
    QDate day() const { return m_day; }
    void setDay(const QDate& v) { m_day = v; }
    QTime at() const { return m_at; }
    void setAt(const QTime& v) { m_at = v; }
    QDateTime when() const { return m_when; }
    void setWhen(const QDateTime& v) { m_when = v; }
    QStringList tags() const { return m_tags; }
    void setTags(const QStringList& v) { m_tags = v; }
    Params* params() const { return m_params; }
    // Same rule as Params::setAuthentication: takes ownership, deletes the old object, ignores the
    // current one.
    void setParams(Params* v);
    Version version() const { return m_version; }
    void setVersion(const Version& v) { m_version = v; }
    // The view was made on the address of sampleList, so it must not be used after the message is
    // gone.
    List<Sample> samples() const { return m_samplesView; }
    List<Lap*> laps() const { return m_lapsView; }

    // Must stay declared before the views: members are built in declaration order, and the views
    // receive the addresses of these lists.
    QList<Sample> sampleList;
    // Owns its entries. Append only laps made with new that no other message holds, and delete a
    // lap that is taken out, because the destructor sees just what is left.
    QList<Lap*> lapList;

private:
    QString m_name;
    Kind m_kind = Unknown;
    Options m_options;
    Nullable<int> m_count;
    bool m_flag = false;
    // Starts as the null character U+0000, not as a space.
    QChar m_letter;
    uint m_unsigned = 0;
    qlonglong m_big = 0;
    qulonglong m_huge = 0;
    double m_ratio = 0;
    QDate m_day;
    QTime m_at;
    QDateTime m_when;
    QStringList m_tags;
    Params* m_params = nullptr;
    Version m_version;
    // Built with the item name "sample", which names each item element.
    List<Sample> m_samplesView;
    // Built with a null item name, so items are named after their class: auto-lap for an AutoLap.
    List<Lap*> m_lapsView;
};

// A node that may hold another: documents of any depth map onto it.
class Node : public QObject {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel)
    Q_PROPERTY(Fixture::Node* child READ child WRITE setChild)
public:
    Node() = default;
    // Copies the whole chain below by calling itself once per level, as the destructor does when
    // deleting. A node must therefore never be its own descendant.
    Node(const Node& other);
    ~Node() override;
    int level() const { return m_level; }
    void setLevel(int v) { m_level = v; }
    Node* child() const { return m_child; }
    // Deletes the old child with everything below it, so the new child must not be taken from that
    // chain while it still hangs there.
    void setChild(Node* v);

private:
    int m_level = 0;
    Node* m_child = nullptr;
};

// A list that names its items like itself, as some of a service's lists do,
// and one that names them "item", as a SOAP-encoded array names its members.
class Plan : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(List<Fixture::Sample> sessions READ sessions)
    Q_PROPERTY(List<Fixture::Sample> members READ members)
public:
    Plan();
    // Copies both lists, then builds the views on the copies. Samples are held by value, so no
    // destructor is needed.
    Plan(const Plan& other);
    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    List<Sample> sessions() const { return m_sessionsView; }
    List<Sample> members() const { return m_membersView; }

    QList<Sample> sessionList;
    QList<Sample> memberList;

private:
    QString m_name;
    // Items are named "sessions", the same as the list itself, so an element of that name can be
    // either the list or one of its items.
    List<Sample> m_sessionsView;
    // Holds the same item type as sessions but names its items "item", so the two lists differ
    // only in naming.
    List<Sample> m_membersView;
};

// Registers every class and list above.
void registerAll(Support::Schema& schema);

// One model for the whole test program, built on first use.
const Transform::Types& types();

// The descriptor of a registered class by its name.
Transform::Descriptor descriptorOf(const char* name);

} // namespace Fixture

// Makes A | B yield Options. Without it the result is a plain int, which setOptions does not
// accept.
Q_DECLARE_OPERATORS_FOR_FLAGS(Fixture::Message::Options)
