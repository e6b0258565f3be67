// The user-visible texts of the web service client by their numeric ids,
// and the fixed configuration texts (SOAP host, path, namespace, envelope).
#pragma once

#include <QString>

// The text of the id; empty for an id without text.
QString uiText(int id);
