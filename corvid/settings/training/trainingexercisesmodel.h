// The model of the training-data page: lists the exercises of the training
// computer and exports the checked ones into a folder, one HRM file for
// each exercise with samples and one GPX file for each with a route; a
// multisport exercise is exported sport by sport.
#pragma once

#include "corvid/settings/framework/model.h"
#include "corvid/settings/training/trainingexercisesdata.h"

#include <QDir>
#include <QList>
#include <QString>

#include <map>
#include <vector>

class AsyncOperation;
class UserSettingsData;
struct HrmDocument;
struct HrmLap;

namespace Orvo {
namespace Exercise {
class Abstract;
}
namespace Circuit {
class Lap;
}
} // namespace Orvo

class TrainingExercisesModel : public PageModel<TrainingExercisesData> {
    Q_OBJECT
public:
    explicit TrainingExercisesModel(QObject* parent = nullptr);

    int load() override;
    // Sets the check marks of the working copy, one flag per exercise of
    // the list (a missing flag is false). Emits nothing and leaves the
    // modified flag alone: the marks are no setting.
    void setSelection(const QList<bool>& selection);

    // 0 done, 1 no monitor, -1 failed, stopped, user values unavailable or
    // a file not written (the others are still written). `selection` holds
    // one flag per exercise of the device's list; a missing flag is false.
    virtual int exportExercises(const QList<bool>& selection, const QString& folder,
                                AsyncOperation* operation);

    // At least one of the six sample collections holds two samples or more.
    static bool hasSamples(Orvo::Monitor::Abstract* monitor,
                           const Orvo::Exercise::Abstract* exercise);
    static bool hasRoute(Orvo::Monitor::Abstract* monitor,
                         const Orvo::Exercise::Abstract* exercise);
    // The file name of the `number`th exported exercise of its start's day.
    static QString fileName(const Orvo::Exercise::Abstract& exercise, int number,
                            const QString& extension);
    static void fillHrmSamples(Orvo::Monitor::Abstract& monitor,
                               const Orvo::Exercise::Abstract& exercise, HrmDocument& document);
    // 0 done, 1 no monitor or no user, -1 failed.
    int loadUserSettings(UserSettingsData& data);

protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, TrainingExercisesData& data) override;
    void writeDevice(Orvo::Monitor::Abstract&, const TrainingExercisesData&,
                     const TrainingExercisesData&) override {}

private:
    // False only when the file was due and could not be written.
    static bool writeHrmFile(Orvo::Monitor::Abstract& monitor,
                             const Orvo::Exercise::Abstract& exercise, const QDir& folder,
                             int number, const UserSettingsData& user, AsyncOperation* operation);
    static bool writeGpxFile(Orvo::Monitor::Abstract& monitor,
                             const Orvo::Exercise::Abstract& exercise, const QDir& folder,
                             int number, AsyncOperation* operation);
    static void appendLaps(const std::vector<Orvo::Circuit::Lap*>& laps, QList<HrmLap>& list,
                           std::multimap<qint64, int>& index);
};
