// The program monitor: reads the user's current training program on the
// web, removes it, and saves the training computer's cardio program with
// its weekly summaries. The reservation monitor also reads and sets its
// program info.
#pragma once

#include "corvid/web/monitor/abstract.h"
#include "corvid/web/monitor/soaplink.h"
#include "corvid/web/objects/program.h"

#include <QDomDocument>
#include <QList>
#include <QString>

#include <vector>

class DataTransferProvider;

namespace Orvo {
namespace Cardio {
class Program;
}
namespace Summary {
class Week;
}
} // namespace Orvo

namespace Corvid {
namespace Program {

class Monitor : public Corvid::Monitor::Abstract {
    Q_OBJECT
public:
    virtual void setProvider(DataTransferProvider* provider) = 0;
    virtual void loadCurrentProgram() = 0;
    virtual void removeProgram() = 0;
    // Converts and keeps both, then posts the save.
    virtual void saveProgram(const Orvo::Cardio::Program& program,
                             const std::vector<Orvo::Summary::Week>& weeks) = 0;
    // Keeps a copy of the given program info, or nothing for null; the
    // held pointer itself changes nothing.
    virtual void setProgramInfo(Object::Program::TrainingProgramInfo* info) = 0;
    // Null when none is held; the monitor keeps ownership.
    virtual Object::Program::TrainingProgramInfo* programInfo() const = 0;

signals:
    void currentProgramLoad();
    void programRemoved();
    void programSaved();
    // A removal or a save failed after it went out: the service may have
    // carried it out. With a receiver, each ends so instead of failing the
    // run.
    void programRemoveUncertain();
    void programSaveUncertain();

public slots:
    virtual void SLOT_processResponse(QString pendingRequestName, QDomDocument response) = 0;
};

class SoapMonitor : public Monitor {
    Q_OBJECT
public:
    SoapMonitor(const QString& esn, const QString& wristUnitName, const QString& currentRequest,
                const QString& currentResponse, const QString& removeRequest,
                const QString& removeResponse, const QString& saveRequest,
                const QString& saveResponse);
    ~SoapMonitor() override;

    void setProvider(DataTransferProvider* provider) override;
    void loadCurrentProgram() override;
    void removeProgram() override;
    void saveProgram(const Orvo::Cardio::Program& program,
                     const std::vector<Orvo::Summary::Week>& weeks) override;
    void setProgramInfo(Object::Program::TrainingProgramInfo* info) override;
    Object::Program::TrainingProgramInfo* programInfo() const override { return m_programInfo; }

signals:
    void programSaving();

public slots:
    void SLOT_processResponse(QString pendingRequestName, QDomDocument response) override;
    void SLOT_processUncertain(QString pendingRequestName);
    void doSave();

private:
    enum Operation { Current, Remove, Save };

    Object::Program::TrainingProgramInfo* m_programInfo = nullptr;
    Object::Program::CardioProgram m_cardioProgram;
    QList<Object::Summary::Week> m_weeks;
    Corvid::Monitor::SoapLink m_link;
};

} // namespace Program
} // namespace Corvid
