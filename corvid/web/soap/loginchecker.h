// Tells the login frames whether a web account's e-mail address and
// password are accepted, with one client check posted through a provider of
// its own, before any training computer is synchronised.
#pragma once

#include "corvid/ground/states.h"

#include <QDomDocument>
#include <QObject>
#include <QString>

class DataTransferProvider;

class LoginChecker : public QObject {
    Q_OBJECT
public:
    explicit LoginChecker(QObject* parent = nullptr);

    // Posts the check; the answer arrives as one of the two signals.
    void checkLogin(const QString& esn, const QString& wristUnitName, const QString& email,
                    const QString& password);

signals:
    void SIGNAL_loginSuccessful();
    void SIGNAL_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState state,
                                QString message, QString detailedHeader,
                                QString detailedMessage);

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument domResponse);
    void SLOT_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState phaseState,
                              QString message, QString detailedHeader, QString detailedMessage);

private:
    DataTransferProvider* m_provider = nullptr;
};
