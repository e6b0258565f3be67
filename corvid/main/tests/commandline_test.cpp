// The program's start: the options as one table of command lines, Qt's
// own options beside them, the translation lookup with its fall-back, the
// notice of a second start, and the program itself started with a wrong
// command line or asked for its usage (both leave a fresh home empty),
// with Qt's options, or without a display, and the X11 platform's OpenGL
// integration left out unless the environment chose one.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/main/startup.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/textframe.h"
#include "liborvo/system/tests/locations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

struct CommandLineCase {
    QStringList arguments;
    bool valid;
    QString language;
    int serviceMode; // after the read (a fault leaves it as it was); -1: not looked at
    QString soapHost; // empty: the built-in one
    QString soapPath; // empty: the built-in one
    QString loginToAlias; // empty: none
    QStringList complaints; // without the usage text, which ends every fault
};

TEST(CommandLine, OptionsAsTyped) {
    AppSettings::resetOverrides();
    const QString builtInHost = AppSettings::soapHost();
    const QString builtInPath = AppSettings::soapPath();
    const QString bad = QStringLiteral("Invalid parameter-value combination with ");
    const QString system = QStringLiteral("de_DE");
    const QList<CommandLineCase> cases = {
        {{}, true, system, -1, {}, {}, {}, {}},
        // Option names in any letter case, values as typed.
        {{"-LANG", "fi"}, true, "fi", -1, {}, {}, {}, {}},
        {{"-lang", "FI"}, true, "FI", -1, {}, {}, {}, {}},
        {{"-lang", "fi", "-Lang", "sv"}, true, "sv", -1, {}, {}, {}, {}},
        {{"-edu", "-normal"}, true, system, 0, {}, {}, {}, {}},
        {{"-normal", "-EDU"}, true, system, 1, {}, {}, {}, {}},
        // One trailing '/' goes, https only, the first host stays.
        {{"-host", "https://a.example/"}, true, system, -1, "https://a.example", {}, {}, {}},
        {{"-host", "https://a.example//"}, true, system, -1, "https://a.example/", {}, {}, {}},
        {{"-host", "HTTPS://b.example"}, true, system, -1, "HTTPS://b.example", {}, {}, {}},
        {{"-host", "http://a.example"}, true, system, -1, {}, {}, {}, {}},
        {{"-host", "https://first.example", "-host", "https://second.example"}, true, system, -1,
         "https://first.example", {}, {}, {}},
        {{"-host", "http://plain.example", "-host", "https://second.example"}, true, system, -1,
         "https://second.example", {}, {}, {}},
        {{"-soappath", "/one", "-SOAPPATH", "/two"}, true, system, -1, {}, "/one", {}, {}},
        {{"-logintoalias", "Team", "-logintoalias", "Other"}, true, system, -1, {}, {}, "Team", {}},
        // A value that looks like an option is still the value.
        {{"-lang", "-edu"}, true, "-edu", -1, {}, {}, {}, {}},
        // Faults: a stray word, an unknown option, a value option last,
        // each named as typed; what stands before the fault is not applied.
        {{"fi"}, false, system, -1, {}, {}, {}, {"Unexpected argument \"fi\""}},
        {{""}, false, system, -1, {}, {}, {}, {"Unexpected argument \"\""}},
        {{"-lang", "fi", "-verbose"}, false, "fi", -1, {}, {}, {}, {"Unknown option \"-verbose\""}},
        {{"-edu", "-host", "https://a.example", "--Bogus", "-edu"}, false, system, 0, {}, {}, {},
         {"Unknown option \"--Bogus\""}},
        {{"-soappath"}, false, system, -1, {}, {}, {}, {bad + "-soappath"}},
        {{"-edu", "-logintoalias", "Team", "-SoapPath"}, false, system, 0, {}, {}, {}, {bad + "-SoapPath"}},
        {{"-lang"}, false, system, -1, {}, {}, {}, {bad + "-lang"}},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        AppSettings::resetOverrides();
        // A right line changes the mode it names from the other one; a wrong
        // one finds the mode it must leave.
        AppSettings::setServiceMode(c.valid ? (c.serviceMode == 0 ? 1 : 0) : std::max(c.serviceMode, 0));
        const CorvidCommandLine read = readCommandLine(QStringList{"Corvid"} + c.arguments, system);
        EXPECT_EQ(read.valid, c.valid);
        EXPECT_EQ(read.language, c.language);
        if (c.serviceMode >= 0) {
            EXPECT_EQ(AppSettings::serviceMode(), c.serviceMode);
        }
        EXPECT_EQ(AppSettings::soapHost(), c.soapHost.isEmpty() ? builtInHost : c.soapHost);
        EXPECT_EQ(AppSettings::soapPath(), c.soapPath.isEmpty() ? builtInPath : c.soapPath);
        QStringList complaints = c.complaints;
        if (!c.valid)
            complaints << usageText();
        EXPECT_EQ(read.complaints, complaints);
        const QString alias = AppSettings::loginToAlias();
        AppSettings::resetOverrides();
        EXPECT_EQ(alias, c.loginToAlias.isEmpty() ? AppSettings::loginToAlias() : c.loginToAlias);
    }
    AppSettings::resetOverrides();
    AppSettings::setServiceMode(0);
}

// Qt's own options, as Qt spells them, are passed over with their values
// (also where a value looks like one of the program's options), around the
// program's, which still count; the platform and X display they name are
// kept. One of them without its value, or spelt otherwise than Qt spells
// it, is a fault like one of the program's.
TEST(CommandLine, QtsOwnOptionsArePassedOverWithTheirValues) {
    struct Case {
        QStringList arguments;
        QString complaint; // empty: a right line
        QString language;
        QString platform;
        QString display;
    };
    const QString bad = QStringLiteral("Invalid parameter-value combination with ");
    const QString system = QStringLiteral("de_DE");
    const QList<Case> cases = {
        {{"-platform", "offscreen", "-lang", "fi"}, {}, "fi", "offscreen", {}},
        {{"--platform", "minimal"}, {}, system, "minimal", {}},
        {{"-platform", "xcb", "-lang", "sv", "-platform", "offscreen"}, {}, "sv", "offscreen", {}},
        {{"-style", "fusion", "-stylesheet", "a.css", "-platformtheme", "gtk3", "-platformpluginpath", "/p",
          "-plugin", "evdevtouch", "-qwindowgeometry", "640x480", "-qwindowtitle", "Corvid", "-qwindowicon",
          "i.png", "-session", "s_1", "-qmljsdebugger", "port:1", "-lang", "fi"},
         {},
         "fi",
         {},
         {}},
        {{"-style=fusion", "-stylesheet=a.css", "--qmljsdebugger=port:1"}, {}, system, {}, {}},
        {{"-reverse", "-widgetcount", "-testability", "-qdevel", "-qdebug", "--reverse"}, {}, system, {}, {}},
        // The X11 platform's.
        {{"-display", ":3", "-name", "corvid", "-geometry", "1x1", "-title", "T", "-icon", "i", "-visual", "33",
          "-nograb", "-dograb"},
         {},
         system,
         {},
         ":3"},
        // A value is a value: Qt's of the program's option, the program's
        // of Qt's.
        {{"-qwindowtitle", "-edu"}, {}, system, {}, {}},
        {{"-lang", "-platform"}, {}, "-platform", {}, {}},
        // Faults.
        {{"-platform", "offscreen", "--bogus"}, "Unknown option \"--bogus\"", {}, "offscreen", {}},
        {{"-reverse", "-style=fusion", "-edu", "stray"}, "Unexpected argument \"stray\"", {}, {}, {}},
        {{"-edu", "-platform"}, bad + "-platform", {}, {}, {}},
        {{"-lang", "fi", "--style"}, bad + "--style", {}, {}, {}},
        {{"-display"}, bad + "-display", {}, {}, {}},
        {{"-PLATFORM", "offscreen"}, "Unknown option \"-PLATFORM\"", {}, {}, {}},
        {{"-platform=offscreen"}, "Unknown option \"-platform=offscreen\"", {}, {}, {}},
        {{"-reverse=1"}, "Unknown option \"-reverse=1\"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QStringList line = QStringList{"Corvid"} + c.arguments;
        const CorvidCommandLine checked = checkCommandLine(line);
        EXPECT_EQ(checked.valid, c.complaint.isEmpty());
        EXPECT_EQ(checked.platform, c.platform);
        EXPECT_EQ(checked.display, c.display);
        if (!c.complaint.isEmpty()) {
            EXPECT_EQ(checked.complaints, (QStringList{c.complaint, usageText()}));
            continue;
        }
        // The one "-edu" above is Qt's value: the mode stays.
        AppSettings::setServiceMode(0);
        EXPECT_EQ(readCommandLine(line, system).language, c.language);
        EXPECT_EQ(AppSettings::serviceMode(), 0);
    }
}

// The usage starts with its fixed lines and then lists, one line each,
// every option the program reads.
TEST(CommandLine, UsageListsEveryOptionTheProgramReads) {
    const QString usage = usageText();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: Corvid -normal/edu -lang [lang]\n\t-normal or -edu\t\tEnable "
                                                 "normal or education mode.\n\t-lang\t\tCorvid language e.g. 'fi' "
                                                 "or 'sv'\n")))
        << usage.toStdString();
    const QStringList lines = usage.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* option : {"-normal", "-lang", "-host", "-soappath", "-loginto", "-logintoalias"}) {
        const QString start = QStringLiteral("\t") + QLatin1String(option);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const QString& line) {
                                    return line.startsWith(start + QLatin1Char('\t')) ||
                                           line.startsWith(start + QLatin1Char(' '));
                                }),
                  1)
            << option;
        // And the program takes it as an option: with its value where it
        // needs one.
        const bool takesValue = std::string(option) != "-normal";
        QStringList arguments{QStringLiteral("Corvid"), QLatin1String(option)};
        if (takesValue)
            arguments << QStringLiteral("https://x.example");
        EXPECT_TRUE(checkCommandLine(arguments).valid) << option;
    }
    EXPECT_EQ(distributionName(), QStringLiteral("distribution"));
}

TEST(CommandLine, TranslationLookupAndItsFallBack) {
    struct Case {
        QString language;
        bool loaded;
        QString after;
    };
    // The English file of the working directory is missing here, so a
    // fall-back loads nothing.
    const QList<Case> cases = {
        {"fi", true, "fi"},
        {"sv_SE", true, "sv_SE"}, // the lookup also tries the code cut at '_'
        {"zh_CN", true, "zh_CN"},
        {"FI", false, "en"},
        {"xx", false, "en"},
        {"zh_tw", false, "en"}, // there is a file, but the language is off
        {"zh_TW", false, "en"}, // no such file, the same end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        QTranslator translator;
        QString language = c.language;
        EXPECT_EQ(loadTranslation(translator, language), c.loaded);
        EXPECT_EQ(language, c.after);
    }
    // With the working directory's English file the fall-back loads it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("localization")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/translations/corvid_en.qm"),
                            folder.filePath(QStringLiteral("localization/corvid_en.qm"))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QTranslator translator;
    QString language = QStringLiteral("zh_tw");
    EXPECT_TRUE(loadTranslation(translator, language));
    EXPECT_EQ(language, QStringLiteral("en"));
    QDir::setCurrent(before);
}

TEST(CommandLine, SecondStartNoticeSitsInTheBottomRightCorner) {
    std::unique_ptr<CorvidDialog> notice(createRunningNotice());
    EXPECT_EQ(notice->title(), uiText(77));
    auto* text = qobject_cast<TextFrame*>(notice->content());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label()->text(), uiText(41));
    EXPECT_FALSE(notice->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(notice->x() + notice->width(), screen.width() - 20);
    EXPECT_EQ(notice->y() + notice->height(), screen.height() - 50);
}

// The program itself, with a home, a registry and a runtime folder of its
// own (so it finds no running instance and no service).
class CorvidProgramRun {
public:
    CorvidProgramRun() {
        const QString root = m_folder.path();
        for (const char* sub : {".config", ".local/share", "registry", "run"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile suppressions(root + "/lsan.supp");
        suppressions.open(QIODevice::WriteOnly);
        suppressions.write("leak:QScreen::QScreen\nleak:QPlatformScreen::QPlatformScreen\n"
                           "leak:QWindowSystemInterface::handleScreenAdded\nleak:libqoffscreen.so\n"
                           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\nleak:QObject::QObject\n");
        suppressions.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", root);
        environment.insert("XDG_CONFIG_HOME", root + "/.config");
        environment.insert("XDG_DATA_HOME", root + "/.local/share");
        environment.insert("XDG_RUNTIME_DIR", root + "/run");
        environment.insert("ORVO_REGISTRY_ROOT", root + "/registry");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LSAN_OPTIONS", "suppressions=" + root + "/lsan.supp");
        m_process.setProcessEnvironment(environment);
    }

    // As on a console without a display: no window system and no platform
    // named (nor a session type, from which Qt would choose one).
    void withoutDisplay() {
        QProcessEnvironment environment = m_process.processEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        m_process.setProcessEnvironment(environment);
    }
    // The same, but for the platform the environment names (empty: none).
    void withoutDisplayOn(const QString& platform) {
        withoutDisplay();
        if (!platform.isEmpty())
            setVariable(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }

    // Every folder the program could write to (its home, its settings,
    // data, cache and runtime folders, the temporary folder and the
    // registry) is one empty folder of the run's own.
    void inFreshHome() {
        QProcessEnvironment environment = m_process.processEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "TMPDIR", "ORVO_REGISTRY_ROOT"})
            environment.insert(QString::fromLatin1(name), m_home.path());
        m_process.setProcessEnvironment(environment);
    }
    // What the fresh home holds, every entry at any depth.
    QStringList freshHomeEntries() const {
        QStringList entries;
        QDirIterator walk(m_home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            entries << walk.next();
        return entries;
    }

    void setVariable(const QString& name, const QString& value) {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(name, value);
        m_process.setProcessEnvironment(environment);
    }

    // Runs to its end (bounded); false when it did not end by itself.
    bool run(const QStringList& arguments) {
        m_process.start(QString::fromStdString(OrvoTest::ProgramBeside("Corvid")), arguments);
        return m_process.waitForFinished(120000) && m_process.exitStatus() == QProcess::NormalExit;
    }
    // Starts it and waits (bounded) until its log holds `text`; false when
    // it ended first or did not write it.
    bool startUntilLogged(const QStringList& arguments, const QString& text) {
        m_process.start(QString::fromStdString(OrvoTest::ProgramBeside("Corvid")), arguments);
        QElapsedTimer waited;
        waited.start();
        while (!log().contains(text)) {
            if (m_process.state() == QProcess::NotRunning || waited.hasExpired(120000))
                return false;
            // Returns at once when the program ends.
            m_process.waitForFinished(100);
        }
        return true;
    }
    // Ends a program that runs on: it has no command to end by.
    void stop() {
        m_process.terminate();
        m_process.waitForFinished(120000);
    }
    int exitCode() const { return m_process.exitCode(); }
    QString errorOutput() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }
    QString standardOutput() { return QString::fromLocal8Bit(m_process.readAllStandardOutput()); }
    // The program's log, as it wrote it.
    QString log() const {
        QFile file(m_folder.path() + "/.local/share/Orvo Corvid/_corvidlog.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString settingsValue(const QString& key) const {
        QSettings store(m_folder.path() + "/.config/orvo/orvo corvid.conf", QSettings::IniFormat);
        return store.value(key).toString();
    }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_home;
    QProcess m_process;
};

// A wrong command line, with a display and without, also beside Qt's own
// options (a platform on the line that needs no display among them) and
// where one of those lacks its value: the line naming the argument at
// fault, then the usage, on standard error; the end is 2; and a fresh home
// stays empty (no settings, not even a mode option given before the fault,
// no log, no lock or socket of a single instance).
TEST(CommandLine, AWrongCommandLineNamesItsArgumentEndsWithTwoAndWritesNothing) {
    struct Case {
        QStringList arguments;
        QString platform; // empty: none named, and no display
        QString complaint;
    };
    const QString bad = QStringLiteral("Invalid parameter-value combination with ");
    const QList<Case> cases = {
        {{"--bogus"}, "offscreen", "Unknown option \"--bogus\""},
        {{"--bogus"}, {}, "Unknown option \"--bogus\""},
        {{"-edu", "-Bogus"}, "offscreen", "Unknown option \"-Bogus\""},
        {{"-lang", "fi", "-unknown"}, {}, "Unknown option \"-unknown\""},
        {{"-style", "fusion", "-edu", "stray"}, "offscreen", "Unexpected argument \"stray\""},
        {{"-soappath"}, "offscreen", bad + "-soappath"},
        {{"-edu", "-LOGINTO"}, {}, bad + "-LOGINTO"},
        {{"-edu", "-host", "https://a.example", "-lang"}, "offscreen", bad + "-lang"},
        {{"-platform", "offscreen", "--bogus"}, {}, "Unknown option \"--bogus\""},
        {{"-platform", "offscreen", "--bogus"}, "offscreen", "Unknown option \"--bogus\""},
        {{"-reverse", "-style=fusion", "-qwindowtitle", "Corvid", "--bogus"}, {}, "Unknown option \"--bogus\""},
        {{"-display", ":0", "-edu", "-Style", "fusion"}, "offscreen", "Unknown option \"-Style\""},
        // Qt would pass over the one, and leave the other to the program.
        {{"-edu", "-platform"}, "offscreen", bad + "-platform"},
        {{"-edu", "-platform"}, {}, bad + "-platform"},
        {{"-edu", "-style"}, "offscreen", bad + "-style"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " / " + c.platform).toStdString());
        CorvidProgramRun program;
        program.withoutDisplayOn(c.platform);
        program.inFreshHome();
        ASSERT_TRUE(program.run(c.arguments));
        EXPECT_EQ(program.exitCode(), 2);
        // (The sanitizer build's leak report may follow.)
        const QString errors = program.errorOutput();
        EXPECT_TRUE(errors.startsWith(c.complaint + QLatin1Char('\n') + usageText() + QLatin1Char('\n')))
            << errors.toStdString();
        EXPECT_TRUE(program.standardOutput().isEmpty());
        EXPECT_TRUE(program.freshHomeEntries().isEmpty()) << program.freshHomeEntries().join('\n').toStdString();
    }
}

// Started with Qt's own options, with a display and without one where the
// line names a platform that needs none (over the environment's, as Qt
// takes it), the program runs, the program's option beside them applied.
TEST(CommandLine, AStartWithQtsOwnOptionsRuns) {
    struct Case {
        QStringList arguments;
        QString platform; // empty: none named, and no display
    };
    const QList<Case> cases = {
        {{"-platform", "offscreen", "-edu"}, {}},
        {{"-style", "fusion", "--platform", "offscreen", "-reverse", "-qwindowtitle", "Corvid", "-edu"}, "xcb"},
        {{"-style=fusion", "-platformtheme", "none", "-session", "s_1", "-edu", "-widgetcount"}, "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " / " + c.platform).toStdString());
        CorvidProgramRun program;
        program.withoutDisplayOn(c.platform);
        const bool running = program.startUntilLogged(c.arguments, QStringLiteral("App mode: 1\n"));
        program.stop();
        EXPECT_TRUE(running) << program.errorOutput().toStdString() << program.log().toStdString();
    }
}

TEST(CommandLine, TheOpenGLIntegrationIsLeftOutUnlessTheEnvironmentChoseOne) {
    const QByteArray before = qgetenv("QT_XCB_GL_INTEGRATION");
    const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    const struct {
        const char* chosen; // null: not set
        const char* result;
    } cases[] = {{nullptr, "none"}, {"xcb_glx", "xcb_glx"}, {"", ""}};
    for (const auto& c : cases) {
        if (c.chosen)
            qputenv("QT_XCB_GL_INTEGRATION", c.chosen);
        else
            qunsetenv("QT_XCB_GL_INTEGRATION");
        skipOpenGL();
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) << c.result;
        EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray(c.result));
    }
    if (wasSet)
        qputenv("QT_XCB_GL_INTEGRATION", before);
    else
        qunsetenv("QT_XCB_GL_INTEGRATION");
}

// Asking for help prints the usage on standard output (so that it can be
// paged) and ends with 0, before the application object: with or without a
// display, and also where no platform plug-in could be set up; the command
// line is checked before anything is applied.
TEST(CommandLine, AHelpRequestPrintsTheUsage) {
    struct Case {
        QStringList arguments;
        QString platform; // empty: none named, and no display
    };
    const QList<Case> cases = {
        {{"--help"}, {}},
        {{"-h"}, {}},
        {{"-Help"}, {}},
        {{"-edu", "--help"}, {}},
        // A platform that needs no display server, and one that cannot be
        // set up: the usage all the same.
        {{"--help"}, "offscreen"},
        {{"-edu", "--help"}, "nosuchplatform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " / " + c.platform).toStdString());
        CorvidProgramRun program;
        program.withoutDisplayOn(c.platform);
        ASSERT_TRUE(program.run(c.arguments));
        EXPECT_EQ(program.exitCode(), 0);
        const QString output = program.standardOutput();
        const QString errors = program.errorOutput();
        EXPECT_EQ(output, usageText() + QLatin1Char('\n'));
        EXPECT_FALSE(errors.contains(QStringLiteral("usage"))) << errors.toStdString();
        for (const QString& said : {output, errors}) {
            EXPECT_FALSE(said.contains(QStringLiteral("display"), Qt::CaseInsensitive)) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("plugin"), Qt::CaseInsensitive)) << said.toStdString();
        }
        // An answer writes nothing, not even the "-edu" before it.
        EXPECT_TRUE(program.settingsValue(QStringLiteral("appsettings/corvidservice")).isEmpty());
        EXPECT_TRUE(program.settingsValue(QStringLiteral("appsettings/connwaittime")).isEmpty());
        EXPECT_TRUE(program.log().isEmpty()) << program.log().toStdString();
    }
}

// A request for the usage in a fresh home (every folder the program could
// write to one empty folder): the usage, in plain English, on standard
// output, and the folder stays empty (no settings, no log, no lock or
// socket of a single instance), with a display and without, and beside
// Qt's own options.
TEST(CommandLine, AHelpRequestLeavesAFreshHomeEmpty) {
    struct Case {
        QStringList arguments;
        QString platform; // empty: none named, and no display
    };
    const QList<Case> cases = {
        {{"--help"}, {}},
        {{"--help"}, "offscreen"},
        {{"-edu", "-h"}, "offscreen"},
        {{"-style", "fusion", "-help"}, "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " / " + c.platform).toStdString());
        CorvidProgramRun program;
        program.withoutDisplayOn(c.platform);
        program.inFreshHome();
        ASSERT_TRUE(program.run(c.arguments));
        EXPECT_EQ(program.exitCode(), 0);
        const QString output = program.standardOutput();
        EXPECT_EQ(output, usageText() + QLatin1Char('\n'));
        EXPECT_TRUE(output.contains(QStringLiteral("Corvid language e.g. 'fi' or 'sv'"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("f.ex."))) << output.toStdString();
        EXPECT_TRUE(program.freshHomeEntries().isEmpty()) << program.freshHomeEntries().join('\n').toStdString();
    }
}

// Started for real where it cannot reach a platform (no display, one named
// that is not there, in the environment or on the line, only a Wayland
// display, a platform plug-in that is not installed), the program says why
// and how to start it, writes why it ended to its log and ends with 1
// instead of Qt's abort; the options are not applied. It says it could not open a display only when that was the
// fault; for a plug-in, Qt's own lines name it and those available.
TEST(CommandLine, AStartWithoutItsPlatformSaysWhyLogsItAndEndsWithOne) {
    struct Case {
        QStringList arguments;
        QString platform; // empty: none named
        QString display; // empty: none set
        QString waylandDisplay; // empty: none set
        QStringList said; // on standard error, in this order
        QStringList notSaid;
        QString logged;
    };
    const QString noDisplay = noDisplayMessage();
    const QString noDisplayLogged = QStringLiteral("No display was found; the program ends.");
    const QString advice = QStringLiteral("DISPLAY=:0 Corvid");
    const QString opened = QStringLiteral("could not open the display");
    const QString available = QStringLiteral("Available platform plugins are: ");
    const QString platformAdvice = QStringLiteral("QT_QPA_PLATFORM=xcb Corvid");
    const QString platformLogged = QStringLiteral("No platform plug-in could be set up; the program ends. Qt said:");
    const QList<Case> cases = {
        {{}, {}, {}, {}, {noDisplay}, {available}, noDisplayLogged},
        {{"-edu", "-lang", "fi"}, {}, {}, {}, {noDisplay}, {available}, noDisplayLogged},
        {{}, "xcb", {}, {}, {noDisplay}, {available}, noDisplayLogged},
        {{}, "wayland", {}, {}, {noDisplay}, {available}, noDisplayLogged},
        // The platform the line names counts before the environment's.
        {{"-platform", "xcb"}, "offscreen", {}, {}, {noDisplay}, {available}, noDisplayLogged},
        // A display named that no server offers.
        {{"-edu"},
         {},
         ":65000",
         {},
         {"Corvid could not open the display \":65000\".", advice},
         {available, "could not connect", platformAdvice},
         "The X display \":65000\" could not be opened; the program ends."},
        // The X display the line names is the one tried.
        {{"-display", ":65000", "-edu"},
         {},
         {},
         {},
         {"Corvid could not open the display \":65000\".", advice},
         {available, "could not connect", platformAdvice},
         "The X display \":65000\" could not be opened; the program ends."},
        // Only a Wayland display: the program runs on X, and none is set.
        {{},
         {},
         {},
         "wayland-0",
         {displayFailureMessage(QString(), "wayland-0")},
         {opened, available, platformAdvice},
         "No X display is set (only the Wayland display \"wayland-0\"); the program ends."},
        // A platform plug-in that is not there, beside a display: Qt's
        // reason, not the display's.
        {{"-edu"},
         "wayland",
         ":65000",
         {},
         {"the Qt platform plugin \"wayland\"", available, "xcb", platformAdvice},
         {opened, advice, "Reinstalling"},
         platformLogged},
        {{},
         "nosuchplatform",
         {},
         {},
         {"Could not find the Qt platform plugin \"nosuchplatform\"", available, "offscreen", platformAdvice},
         {opened, advice, "Reinstalling"},
         platformLogged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " / " + c.platform + " / " + c.display + " / " + c.waylandDisplay)
                         .toStdString());
        CorvidProgramRun program;
        program.withoutDisplayOn(c.platform);
        if (!c.display.isEmpty())
            program.setVariable(QStringLiteral("DISPLAY"), c.display);
        if (!c.waylandDisplay.isEmpty())
            program.setVariable(QStringLiteral("WAYLAND_DISPLAY"), c.waylandDisplay);
        ASSERT_TRUE(program.run(c.arguments));
        EXPECT_EQ(program.exitCode(), 1);
        const QString output = program.errorOutput();
        int at = 0;
        for (const QString& said : c.said) {
            const int found = output.indexOf(said, at);
            EXPECT_GE(found, 0) << said.toStdString() << " in\n" << output.toStdString();
            at = std::max(at, found);
        }
        for (const QString& notSaid : c.notSaid) {
            EXPECT_FALSE(output.contains(notSaid)) << notSaid.toStdString() << " in\n" << output.toStdString();
        }
        EXPECT_FALSE(output.contains(usageText())) << output.toStdString();
        EXPECT_TRUE(program.standardOutput().isEmpty());
        EXPECT_TRUE(program.settingsValue(QStringLiteral("appsettings/corvidservice")).isEmpty());
        const QString log = program.log();
        EXPECT_TRUE(log.contains(QStringLiteral("  ") + c.logged + QLatin1Char('\n'))) << log.toStdString();
        // The log's banner names the system it runs on.
        EXPECT_TRUE(log.contains(QStringLiteral("**  OS ver: ") + QSysInfo::prettyProductName())) << log.toStdString();
        if (c.logged == platformLogged) {
            // Qt's lines follow, as it said them.
            EXPECT_TRUE(log.contains(QStringLiteral("  \t") + available)) << log.toStdString();
        }
    }
}

// Qt's picture plug-ins come from its own plug-in path on Linux: without an
// "imageformats" folder beside the program the path stays as it was, and
// the log says nothing of a failure.
TEST(CommandLine, WithoutAnImageFormatsFolderThePlugInPathStays) {
    ASSERT_FALSE(QDir(QCoreApplication::applicationDirPath()).exists(QStringLiteral("imageformats")));
    QFile log(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Orvo Corvid/_corvidlog.txt"));
    ASSERT_TRUE(log.exists());
    const qint64 before = log.size();
    const QStringList paths = QCoreApplication::libraryPaths();
    EXPECT_FALSE(setupLibraryPaths());
    EXPECT_EQ(QCoreApplication::libraryPaths(), paths);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(before);
    const QString written = QString::fromUtf8(log.readAll());
    EXPECT_FALSE(written.contains(QStringLiteral("Failed"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("Win"))) << written.toStdString();
}

} // namespace
