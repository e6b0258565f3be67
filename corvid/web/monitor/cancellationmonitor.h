// The cancellation monitor of the activity service for schools: whether
// the pupil's reservation of the unit has been cancelled, and the
// confirmation of a cancellation. Its replies arrive as the SoapMonitor's
// own signals, to which callers connect by name.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"

#include <QDomDocument>
#include <QString>

class DataTransferProvider;

namespace Corvid {
namespace Cancellation {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void readCancellation() = 0;
    // The value is not sent: the request carries the header only.
    virtual void saveCancellation(bool reservationCancelled) = 0;
    // The flag of the last reply; false before any.
    virtual bool reservationCancelled() const = 0;
    virtual QString userId() const = 0;

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& readRequest,
                const QString& readResponse, const QString& saveRequest,
                const QString& saveResponse);

    void setProvider(DataTransferProvider* provider) override;
    void readCancellation() override;
    void saveCancellation(bool reservationCancelled) override;
    bool reservationCancelled() const override { return m_reservationCancelled; }
    QString userId() const override { return m_userId; }

signals:
    void SIGNAL_readCancellationReady(bool reservationCancelled);
    void SIGNAL_saveCancellationReady(bool reservationCancelled);

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;

private:
    enum Operation { Read, Save };

    QString m_userId;
    bool m_reservationCancelled = false;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Cancellation
} // namespace Corvid
