// The device operations that the sync phases share between two wearers of
// an activity monitor: the removal of the activity history and of the
// activity program with the user and product defaults written. Each runs
// once per run (the handle's flags say whether it was done).
#pragma once

#include <QString>

class HRMLocal;

namespace Orvo {
class DateTime;
}

namespace Common {

// Clears what the previous wearer of an activity monitor left in it, once
// per run (the handle's flags say whether it was done): the activity
// history, all of it for a new or lapsed program or a full memory, else up
// to the current day when `keepCurrentDay` is set. A library failure sets
// *state to 5 and *message and returns false, and leaves the flag unset.
bool removeActivityHistory(HRMLocal* hrmLocal, const Orvo::DateTime& expectedStart,
                           bool keepCurrentDay, int* state, QString* message, int linkType);
// Ends the activity program (when it runs, or with `force`) and writes the
// user and product defaults; once per run, failures as above.
bool removeProgramAndSetDefaults(HRMLocal* hrmLocal, int* state, QString* message, int linkType,
                                 bool force);

} // namespace Common
