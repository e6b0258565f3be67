// The application log: one plain-text file per user for diagnosis, opened
// once at start and written by every part of the program from any thread.
// Level 0 is for traces and never reaches the file, so texts that may hold
// secrets (request and reply bodies) are handed over at level 0 only, and
// callers build them only when a trace is wanted (see traces()).
#pragma once

#include <QString>

namespace AppLog {

// Opens "<data folder>/Orvo Corvid/<fileName>" for appending, where the
// data folder is the user's per-user data folder, or the home folder when
// that does not exist; "Orvo Corvid" is made when missing. A file larger
// than 1,024,000 bytes is deleted first. Writes the start header with the
// distribution and version texts at level 1. Returns the file's full path,
// or "" when the folder or the file could not be opened: the log then stays
// off. A later call replaces the open file.
QString open(const QString& fileName, const QString& distribution, const QString& version);

// Appends "<local date-time to the second><indent><text>\n" at the end of
// the file, under one mutex, for levels 1 ("  "), 2 ("  \t") and 3
// ("  \t\t"); any other level writes nothing. True while the file is open,
// whatever the level.
bool write(int level, const QString& text);

// write() with "[TC] " before the text: the lines of the training-computer
// settings.
bool writeTrainingComputer(int level, const QString& text);

// Level-0 lines are never written; callers ask this before building a trace
// text, so bodies that carry the account's credentials are never formatted.
constexpr bool traces() {
    return false;
}

} // namespace AppLog
