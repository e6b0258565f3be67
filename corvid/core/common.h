// What the web client shares across the program: the process-wide server
// data that travels from one reply to the next request, the builders of the
// request header and the client data, and the reply header's effect on the
// training computer (clock and server data).
#pragma once

#include "corvid/web/objects/header.h"

#include <QString>

class HRMLocal;
class HRMWeb;

namespace Common {

// The server data text; sync threads and the login check use it at once,
// so every access is locked.
QString serverData();
void setServerData(const QString& data);
// Reads and clears in one step, so one server data goes with exactly one
// request even when several threads build requests.
QString takeServerData();

// The header of a request: version, language, locale and time-zone offset
// from the settings store, the given wrist-unit name, the current login
// (the session credentials) with the given serial as esn, and the server
// data, which is cleared. The caller owns the result.
Corvid::Object::CorvidParams* createCorvidParams(const QString& esn, const QString& wristUnitName);
// The client version check body: "application_name" as the client name.
Corvid::Object::ClientData createClientData();

// Applies a reply header: sets the training computer's clock and 12/24-hour
// format when the header carries them, then keeps or clears the server
// data. With no training computer it does nothing and returns true. A
// failing clock write sets *phaseState to 5 and *message and returns false.
bool applyCorvidParams(HRMLocal* hrmLocal, HRMWeb* hrmWeb, Corvid::Object::CorvidParams params,
                       int* phaseState, QString* message, int linkType);

} // namespace Common
