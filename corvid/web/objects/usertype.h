// Corvid::Object::UserType: the user's physical settings exchanged by the
// user read and save operations; Corvid::Object::UserSettings: the five of
// them that travel with an exercise.
#pragma once

#include "corvid/web/objects/nullable.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace Corvid {
namespace Object {

class UserType : public QObject {
    Q_OBJECT
    Q_ENUMS(Units Gender ActivityLevel)
    Q_PROPERTY(Units units READ units WRITE setUnits)
    Q_PROPERTY(Gender gender READ gender WRITE setGender)
    Q_PROPERTY(Corvid::Nullable<ActivityLevel> activityLevel READ activityLevel WRITE
                   setActivityLevel)
    Q_PROPERTY(Corvid::Nullable<int> hrMax READ hrMax WRITE setHrMax)
    Q_PROPERTY(Corvid::Nullable<int> hrRest READ hrRest WRITE setHrRest)
    Q_PROPERTY(Corvid::Nullable<int> hrSit READ hrSit WRITE setHrSit)
    Q_PROPERTY(QString language READ language WRITE setLanguage)
    Q_PROPERTY(Corvid::Nullable<double> weight READ weight WRITE setWeight)
    Q_PROPERTY(Corvid::Nullable<double> height READ height WRITE setHeight)
    Q_PROPERTY(QDate birthday READ birthday WRITE setBirthday)
    Q_PROPERTY(Corvid::Nullable<int> vo2max READ vo2max WRITE setVo2max)
    Q_PROPERTY(QDateTime lastChange READ lastChange WRITE setLastChange)
public:
    // Fixed to int: a value may be one without a key (-1), the absent one,
    // which is written as nothing.
    enum Units : int { METRIC = 0, IMPERIAL = 1 };
    enum Gender : int { MALE = 0, FEMALE = 1 };
    enum ActivityLevel : int { LOW = 0, MODERATE = 1, HIGH = 2, TOP = 3 };

    UserType();
    UserType(const UserType& other);
    UserType& operator=(const UserType& other);

    Units units() const { return m_units; }
    void setUnits(Units units) { m_units = units; }
    Gender gender() const { return m_gender; }
    void setGender(Gender gender) { m_gender = gender; }
    Nullable<ActivityLevel> activityLevel() const { return m_activityLevel; }
    void setActivityLevel(const Nullable<ActivityLevel>& level) { m_activityLevel = level; }
    // Heart rates in beats per minute.
    Nullable<int> hrMax() const { return m_hrMax; }
    void setHrMax(const Nullable<int>& rate) { m_hrMax = rate; }
    Nullable<int> hrRest() const { return m_hrRest; }
    void setHrRest(const Nullable<int>& rate) { m_hrRest = rate; }
    Nullable<int> hrSit() const { return m_hrSit; }
    void setHrSit(const Nullable<int>& rate) { m_hrSit = rate; }
    const QString& language() const { return m_language; }
    void setLanguage(const QString& language) { m_language = language; }
    Nullable<double> weight() const { return m_weight; }
    void setWeight(const Nullable<double>& weight) { m_weight = weight; }
    Nullable<double> height() const { return m_height; }
    void setHeight(const Nullable<double>& height) { m_height = height; }
    QDate birthday() const { return m_birthday; }
    void setBirthday(const QDate& birthday) { m_birthday = birthday; }
    Nullable<int> vo2max() const { return m_vo2max; }
    void setVo2max(const Nullable<int>& vo2max) { m_vo2max = vo2max; }
    QDateTime lastChange() const { return m_lastChange; }
    void setLastChange(const QDateTime& time) { m_lastChange = time; }

    // The reservation's user, set on a reservation reply's user type; never
    // written to XML.
    const QString& userName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }
    const QString& userId() const { return m_userId; }
    void setUserId(const QString& id) { m_userId = id; }

private:
    // Absent until set or read: a key the web never gave is never sent.
    Units m_units = Units(-1);
    Gender m_gender = Gender(-1);
    Nullable<ActivityLevel> m_activityLevel;
    Nullable<int> m_hrMax;
    Nullable<int> m_hrRest;
    Nullable<int> m_hrSit;
    QString m_language;
    Nullable<double> m_weight;
    Nullable<double> m_height;
    QDate m_birthday;
    Nullable<int> m_vo2max;
    QDateTime m_lastChange;
    QString m_userName;
    QString m_userId;
};

// Forwards five values of the user type it holds; the birthday is kept
// beside them but never written. Every constructor and the assignment name
// the object "userSettings".
class UserSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvid::Nullable<int> hrMax READ hrMax WRITE setHrMax)
    Q_PROPERTY(Corvid::Nullable<int> hrRest READ hrRest WRITE setHrRest)
    Q_PROPERTY(Corvid::Nullable<int> vo2max READ vo2max WRITE setVo2max)
    Q_PROPERTY(Corvid::Nullable<double> weight READ weight WRITE setWeight)
    Q_PROPERTY(Corvid::Nullable<double> height READ height WRITE setHeight)
public:
    UserSettings();
    // Takes the five values and the birthday.
    UserSettings(const UserSettings& other);
    // Takes the whole user type.
    UserSettings& operator=(const UserSettings& other);

    Nullable<int> hrMax() const { return m_user.hrMax(); }
    void setHrMax(const Nullable<int>& rate) { m_user.setHrMax(rate); }
    Nullable<int> hrRest() const { return m_user.hrRest(); }
    void setHrRest(const Nullable<int>& rate) { m_user.setHrRest(rate); }
    Nullable<int> vo2max() const { return m_user.vo2max(); }
    void setVo2max(const Nullable<int>& vo2max) { m_user.setVo2max(vo2max); }
    Nullable<double> weight() const { return m_user.weight(); }
    void setWeight(const Nullable<double>& weight) { m_user.setWeight(weight); }
    Nullable<double> height() const { return m_user.height(); }
    void setHeight(const Nullable<double>& height) { m_user.setHeight(height); }
    void setBirthday(const QDate& birthday) { m_user.setBirthday(birthday); }
    const UserType& userType() const { return m_user; }

private:
    UserType m_user;
};

} // namespace Object
} // namespace Corvid
