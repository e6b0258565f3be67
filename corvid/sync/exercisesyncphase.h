// The exercise phase: uploads the training computer's exercises that the
// web service does not hold yet, one exercise per save request, after one
// check of the headers of all of them.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/records.h"

#include "liborvo/system/calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

namespace Corvid {
namespace Exercise {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Exercise {
class Abstract;
}
} // namespace Orvo

class ExerciseSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    ExerciseSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 5);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_loadExerciseHeadersReady(
        QList<Corvid::Object::Exercises::ExerciseHeader> localExerciseHeaders);
    void
    SLOT_saveExercisesReady(QList<Corvid::Object::Exercises::ExerciseHeader> localExerciseHeaders);
    // The save went out and got no reply of its own: the service is asked
    // for the exercise by its start before it is sent again, unless the
    // reply did not come in time, which ends the run (the next run's check
    // asks).
    void SLOT_saveExercisesUncertain();

private:
    // One pass: the first device exercise that no stored header matches
    // becomes the next save request. False only without the capability.
    bool synchronize();
    // The log line of an exercise the service holds, made once per run:
    // every pass writes it for every exercise before the next unsaved one.
    const QString& storedLine(const Corvid::Object::Exercises::ExerciseHeader& header);
    QList<Corvid::Object::Exercises::ExerciseHeader>
    buildLocalExerciseHeaders(const std::vector<Orvo::Exercise::Abstract*>* exercises);

    // Counts a stored exercise that a save without reply of its own sent
    // (see SyncPhase::unansweredSaves) as sent.
    void countHeldUnanswered(const QDateTime& start);
    // Takes the reply to the check made after an uncertain save: an
    // exercise the service holds counts as saved, under the service's id;
    // one it does not hold is sent again.
    void checkedSentExercise(const QList<Corvid::Object::Exercises::ExerciseHeader>& held);

    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Corvid::Exercise::Monitor* _exerciseMonitor = nullptr;
    int _trainingCount = 0;
    QString _readingText;
    bool _exerciseRead = false;
    // The device exercise of the save request in flight; its decoded data
    // is let go once the service has saved it.
    Orvo::Exercise::Abstract* _sentExercise = nullptr;
    // The check in flight asks for the exercise of an uncertain save.
    bool _checkingSent = false;
    // The exercise in flight was sent again after such a check: a second
    // uncertain save ends the run.
    bool _sentAgain = false;
    // The device exercises' starts as the service's times, made once per
    // run: every pass compares all exercises before the next unsaved one,
    // and a local time made anew costs the C library a look at the
    // system's zone file.
    std::map<Orvo::DateTime, QDateTime> _starts;
    using StoredKey = std::tuple<int, qint64, int, int, int>;
    std::map<StoredKey, QString> _storedLines;
};
