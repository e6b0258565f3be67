// The program's texts by numeric id: what the user sees, translated into the
// running language, and the fixed texts of the web service (addresses,
// paths, the SOAP envelope), which are never translated.
#pragma once

#include <QString>

// The text of the id, translated where it is a user text; empty for an id
// without text (19, 20, 78, 108, 109, 117, 118, 218, anything below 0 or
// above 222).
QString uiText(int id);

// The guidance that follows a connection-error message for a device on the
// given link type: 1 (Ferrule), 2 (Grommet), 3 (the direct cable); any
// other value gives the text that asks for a data transfer unit.
QString uiConnectionGuidance(int linkType);

// The translated application name, text 77.
QString uiApplicationName();
