// The application log: one process-wide file of error summaries, sizes and
// parse errors. Level 0 is for traces and never reaches the file, so texts
// that may hold secrets (request and reply bodies) are written at level 0
// only, and callers build them only when a trace is wanted (see traces()).
#pragma once

#include <QString>

namespace AppLog {

// Opens (appending) or reopens the log file; false when it cannot be opened.
bool open(const QString& path);
void close();

// Writes one line "<ISO local date-time><indent><text>" under one mutex
// when the file is open and the level is 1 to 3. True when the file is open.
bool write(int level, QString text);

// Level-0 lines are never written; callers ask this before building a trace
// text, so bodies that carry the account's credentials are never formatted.
constexpr bool traces() { return false; }

} // namespace AppLog
