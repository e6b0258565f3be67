// The program's start: the command line, the translation, the plug-in
// path, the notice a second start shows, and the whole of main.
#pragma once

#include <QString>
#include <QStringList>

class CorvidDialog;
class QTranslator;

// The fixed word the log header names the build with.
QString distributionName();
// The usage text: its first line, then one line per option the program
// reads.
QString usageText();

// "-edu" chooses the activity service, "-normal" the training service; the
// choice is stored.
void applyModeOption(const QString& option);
// "-host" (one trailing '/' dropped), "-soappath", "-loginto" and
// "-logintoalias": in-memory overrides, the first given wins.
void applyValueOption(const QString& option, const QString& value);

struct CorvidCommandLine {
    bool valid = true;
    // Not valid because the usage was asked for ("--help", "-help", "-h"):
    // the usage then goes to standard output, as an answer, not a fault.
    bool help = false;
    // The last "-lang" value, else the language it started with.
    QString language;
    // For standard error when not valid: the line naming the argument at
    // fault (a value option standing last, an unknown option, a stray
    // word), then the usage; for a request of the usage only the usage.
    QStringList complaints;
    // What the line tells Qt of where the program is shown: the platform of
    // its last "-platform" and the X display of its last "-display" (empty
    // when not given).
    QString platform;
    QString display;
};

// Reads the arguments from the second on and, only when the whole line is
// right, applies its options in order; the first fault is reported. Option
// names in any letter case, values as typed. Qt's own options (those of
// the GUI and widget application and of the X11 platform, as Qt spells
// them) are passed over with their values: the application object takes
// them.
CorvidCommandLine readCommandLine(const QStringList& arguments, const QString& language);
// The same reading without applying anything (the language is left
// empty): whether the command line is right, and what to say when not.
CorvidCommandLine checkCommandLine(const QStringList& arguments);

// What the program says when it is started without a display: that none
// was found and how to start it with one.
QString noDisplayMessage();
// What it says when the window system's plug-in could not connect to the
// X display it was given (xDisplay, as the plug-in named it): that display
// by name, or, when none was given and only a Wayland display is set, that
// the program uses X and no X display is set; then how to start it with
// one.
QString displayFailureMessage(const QString& xDisplay, const QString& waylandDisplay);
// What it says when no platform plug-in could be set up for another
// reason (one that is not installed, or one that would not load): Qt's own
// lines, which name the plug-in and those available, then the program's
// advice.
QString platformFailureMessage(const QStringList& qtLines);

// Loads the translation of the language into the translator; without one
// (and always for "zh_tw") the language becomes "en" and the English file
// of the working directory is tried. The result of the load that counted.
bool loadTranslation(QTranslator& translator, QString& language);

// Before the application object: the platform loads no OpenGL stack (the
// program draws nothing with it).
void skipOpenGL();

// The program's folder and its "imageformats" folder as the plug-in path,
// after Qt's own; false, with the path unchanged, without that folder.
bool setupLibraryPaths();

// "Orvo Corvid is running" in the bottom-right corner of the screen,
// hidden; the caller owns it.
CorvidDialog* createRunningNotice();

// The program: one instance per user, the log, the command line, the
// translation and the main controller until the event loop ends.
int runCorvid(int argc, char** argv);
