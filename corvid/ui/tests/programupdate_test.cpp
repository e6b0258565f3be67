// The program update against the test web service: the installer fetched
// from the service's host over HTTPS into a private folder, checked and
// started; error replies, redirects, refused names, an unwritable folder
// and a cancelled download, with the texts and signals the user and the
// wizard get.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corviddownloader.h"
#include "corvid/ui/corvidupdatedialog.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tests/printqt.h"
#include "tools/soap-server/server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the event loop until the condition holds or the deadline passes.
bool updateWaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QByteArray updateFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList updateFolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// What a downloader reports, in order.
struct UpdateRecorder {
    explicit UpdateRecorder(CorvidDownloader* downloader) {
        QObject::connect(downloader, &CorvidDownloader::SIGNAL_printMessage, downloader,
                         [this](const QString& header, const QString& message) {
                             events.push_back("message");
                             messages.push_back({header, message});
                         });
        QObject::connect(downloader, &CorvidDownloader::SIGNAL_downloadProgress, downloader,
                         [this](qint64 received, qint64 total) {
                             if (events.empty() || events.back() != "progress")
                                 events.push_back("progress");
                             progress.push_back({received, total});
                         });
        QObject::connect(downloader, &CorvidDownloader::SIGNAL_finished, downloader, [this] {
            events.push_back("finished");
            ++finished;
        });
    }
    std::vector<std::string> events;
    std::vector<std::pair<QString, QString>> messages;
    std::vector<std::pair<qint64, qint64>> progress;
    int finished = 0;
};

class ProgramUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        oldTemp = qgetenv("TMPDIR");
        temp = scratch.path() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(temp));
        qputenv("TMPDIR", QFile::encodeName(temp));
        server.start();
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
        AppSettings::setProxySettings(1);
        AppSettings::setServiceMode(0);
        marker = scratch.path() + QStringLiteral("/installer-ran");
    }

    void TearDown() override {
        AppSettings::resetOverrides();
        AppSettings::setExtraCaCertificates({});
        AppSettings::setUpdateUrl(QString());
        AppSettings::setUpdateFile(QString());
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    }

    // A shell script that leaves a mark when it runs.
    QByteArray script() const {
        return "#!/bin/sh\necho ran > '" + QFile::encodeName(marker) + "'\n";
    }

    void offer(const QString& url, const QString& file) {
        AppSettings::setUpdateUrl(url);
        AppSettings::setUpdateFile(file);
    }

    QString base() const { return server.url() + QStringLiteral("/dl/"); }

    QTemporaryDir scratch;
    QByteArray oldTemp;
    QString temp;
    QString marker;
    SoapServer::Server server;
};

} // namespace

TEST(ProgramUpdateAddress, AlwaysTheServiceHostOverHttpsWithTheEncodedPath) {
    struct Case {
        const char* installerUrl;
        const char* soapHost;
        const char* expected;
    } cases[] = {
        {"https://updates.example/dl/setup.sh", "https://svc.example:8443", "https://svc.example:8443/dl/setup.sh"},
        // The scheme of the offer does not matter: plain HTTP is not used.
        {"http://updates.example/dl/setup.sh", "https://svc.example", "https://svc.example/dl/setup.sh"},
        {"HTTPS://Other.example:81/a/b", "https://svc.example", "https://svc.example/a/b"},
        // No query, and only the listed characters stay as they are.
        {"https://u.example/a b/\xc3\xbc+,;:@!$&'()*=~-._x.sh?token=1#part", "https://svc.example",
         "https://svc.example/a%20b/%C3%BC+,;:@!$&'()*=~-._x.sh"},
        {"https://u.example/%41%2F%3F.sh", "https://svc.example", "https://svc.example/A/%3F.sh"},
        {"setup.sh", "https://svc.example", "https://svc.example/setup.sh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CorvidDownloader::requestUrl(QString::fromUtf8(c.installerUrl), QString::fromLatin1(c.soapHost)),
                  QString::fromLatin1(c.expected))
            << c.installerUrl;
    }
}

TEST(ProgramUpdateAddress, LocalNameIsOneElementThatStaysInTheFolder) {
    struct Case {
        const char* offered;
        const char* name;
    } cases[] = {
        {"setup.sh", "setup.sh"},  {"sub/setup.sh", "setup.sh"}, {"a b.sh", "a b.sh"}, {"..x", "..x"},
        {"", ""},                  {".", ""},                    {"..", ""},           {"../x", ""},
        {"a/../x", ""},            {"x/", ""},                   {"./x", ""},          {"/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorvidDownloader::localName(QString::fromLatin1(c.offered)), QString::fromLatin1(c.name))
            << c.offered;
}

TEST_F(ProgramUpdate, ScriptIsDownloadedMadeRunnableAndStarted) {
    server.setFile("/dl/setup.sh", SoapServer::Reply{200, script(), false, 0});
    // The offered host is not asked: the service's host is.
    offer(QStringLiteral("https://updates.invalid/dl/"), QStringLiteral("setup.sh"));
    QWidget wizard;
    CorvidUpdateDialog update(&wizard);
    UpdateRecorder recorder(update.downloader());
    QSignalSpy running(&update, &CorvidUpdateDialog::SIGNAL_installerRunning);
    QSignalSpy canceled(&update, &CorvidUpdateDialog::SIGNAL_installerCanceled);
    ASSERT_NE(update.dialog(), nullptr);
    EXPECT_TRUE(update.dialog()->isVisible());
    EXPECT_EQ(update.dialog()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(update.dialog()->title(), uiText(196));
    EXPECT_FALSE(update.isDownloading());

    update.startDownload();
    EXPECT_TRUE(update.isDownloading());
    ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 1; }));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().at(0).requestLine, QByteArray("GET /dl/setup.sh HTTP/1.1"));
    EXPECT_EQ(server.requests().at(0).header("Authorization"), QByteArray());

    CorvidDownloader* downloader = update.downloader();
    EXPECT_TRUE(downloader->isSuccessful());
    EXPECT_TRUE(downloader->errorText().isEmpty());
    const QString path = downloader->fileName();
    EXPECT_EQ(QFileInfo(path).absolutePath(), downloader->folder());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("setup.sh"));
    EXPECT_EQ(QFileInfo(downloader->folder()).absolutePath(), QFileInfo(temp).absoluteFilePath());
    EXPECT_EQ(int(QFileInfo(downloader->folder()).permissions() & 0x0777), 0x0700);
    EXPECT_EQ(int(QFileInfo(path).permissions() & 0x0777), 0x0700);
    EXPECT_EQ(updateFileBytes(path), script());

    // It runs as a program of its own.
    EXPECT_TRUE(updateWaitUntil([&] { return QFileInfo::exists(marker); }));
    EXPECT_EQ(update.progressFrame()->headerLabel()->text(), uiText(200) + QLatin1Char(' ') + uiText(205));
    EXPECT_EQ(update.progressFrame()->messageLabel()->text(), path);
    ASSERT_GE(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0].first, uiText(197));
    EXPECT_TRUE(recorder.messages[0].second.contains(QStringLiteral("https://updates.invalid/dl/setup.sh")));
    EXPECT_EQ(recorder.messages[1], std::make_pair(uiText(199) + QLatin1Char(' ') + uiText(200), path));
    EXPECT_TRUE(update.isDownloading());
    // The frame offers only Close now.
    const QList<QAbstractButton*> buttons = update.dialog()->bottomRow()->buttonBox()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(update.dialog()->bottomRow()->buttonBox()->standardButton(buttons.at(0)), QDialogButtonBox::Close);

    // The program is asked to end once, after the installer had its time.
    auto* handOver = update.findChild<QTimer*>(QStringLiteral("installerRunningTimer"));
    ASSERT_NE(handOver, nullptr);
    EXPECT_TRUE(handOver->isSingleShot());
    EXPECT_EQ(handOver->interval(), 5000);
    EXPECT_EQ(running.size(), 0);
    ASSERT_TRUE(updateWaitUntil([&] { return running.size() == 1; }));
    EXPECT_FALSE(handOver->isActive());
    EXPECT_EQ(canceled.size(), 0);
}

TEST_F(ProgramUpdate, OfferedAddressesReachTheServiceOverHttps) {
    struct Case {
        QString url;
        QString file;
        QByteArray path;
        QByteArray authorization;
        QString localName;
    };
    const QString port = QString::number(server.port());
    const std::vector<Case> cases = {
        // An http offer is fetched over https all the same.
        {QStringLiteral("http://127.0.0.1:%1/dl/").arg(port), QStringLiteral("setup.sh"), "/dl/setup.sh", QByteArray(),
         QStringLiteral("setup.sh")},
        {QStringLiteral("https://ann:p%40ss@other.invalid/a b/"), QString::fromUtf8("\xc3\xbc+,;:@setup.sh"),
         "/a%20b/%C3%BC+,;:@setup.sh", "Basic " + QByteArray("ann:p@ss").toBase64(),
         QString::fromUtf8("\xc3\xbc+,;:@setup.sh")},
        {QStringLiteral("https://x.invalid/dl/"), QStringLiteral("sub/setup.sh?v=2"), "/dl/sub/setup.sh", QByteArray(),
         QStringLiteral("setup.sh?v=2")},
    };
    for (const Case& c : cases) {
        const std::string where = c.path.toStdString();
        server.setFile(c.path, SoapServer::Reply{200, "payload " + c.path, false, 0});
        offer(c.url, c.file);
        const int before = server.requests().size();
        CorvidDownloader downloader(nullptr);
        UpdateRecorder recorder(&downloader);
        downloader.loadInstaller();
        ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 1; })) << where;
        EXPECT_TRUE(downloader.isSuccessful()) << where << " " << downloader.errorText().toStdString();
        ASSERT_EQ(server.requests().size(), before + 1) << where;
        const SoapServer::Request request = server.requests().last();
        EXPECT_EQ(request.path(), c.path) << where;
        EXPECT_FALSE(request.requestLine.contains('?')) << where;
        EXPECT_EQ(request.header("Host"), QByteArray("127.0.0.1:") + port.toLatin1()) << where;
        EXPECT_EQ(request.header("Authorization"), c.authorization) << where;
        EXPECT_EQ(QFileInfo(downloader.fileName()).fileName(), c.localName) << where;
        EXPECT_EQ(updateFileBytes(downloader.fileName()), "payload " + c.path) << where;
        // The password is never shown.
        for (const auto& message : recorder.messages)
            EXPECT_FALSE(message.second.contains(QStringLiteral("p%40ss")) || message.second.contains(QStringLiteral("p@ss")))
                << where;
    }
}

TEST_F(ProgramUpdate, ErrorRepliesAreNeitherKeptNorStarted) {
    server.setFile("/dl/setup.sh", SoapServer::Reply{200, script(), false, 0});
    server.setFile("/dl/moved.sh", SoapServer::Reply{302, QByteArray(), false, 0},
                   (server.url() + QStringLiteral("/dl/setup.sh")).toLatin1());
    server.setFile("/dl/broken.sh", SoapServer::Reply{500, script(), false, 0});
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"missing.sh", "404 - Not Found"},
        // Not followed, though it leads to the installer.
        {"moved.sh", "302 - Found"},
        {"broken.sh", "500 - Internal Server Error"},
    };
    for (const Case& c : cases) {
        offer(base(), QString::fromLatin1(c.file));
        const int before = server.requests().size();
        QWidget wizard;
        CorvidUpdateDialog update(&wizard);
        UpdateRecorder recorder(update.downloader());
        QSignalSpy canceled(&update, &CorvidUpdateDialog::SIGNAL_installerCanceled);
        update.startDownload();
        ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 1; })) << c.file;
        EXPECT_EQ(server.requests().size(), before + 1) << c.file;
        EXPECT_FALSE(update.downloader()->isSuccessful()) << c.file;
        EXPECT_EQ(update.downloader()->errorText(), QString::fromLatin1(c.error)) << c.file;
        EXPECT_TRUE(update.downloader()->fileName().isEmpty()) << c.file;
        EXPECT_TRUE(updateFolderEntries(update.downloader()->folder()).isEmpty()) << c.file;
        EXPECT_FALSE(update.isDownloading()) << c.file;
        EXPECT_EQ(canceled.size(), 1) << c.file;
        const QString address = base() + QString::fromLatin1(c.file);
        const QString link = QStringLiteral("<a href='%1'>%1</a>").arg(address);
        EXPECT_EQ(update.progressFrame()->headerLabel()->text(), uiText(198)) << c.file;
        EXPECT_EQ(update.progressFrame()->messageLabel()->text(),
                  uiText(201).arg(link) + QStringLiteral("<p>") + uiText(195) + QStringLiteral(": ") +
                      QString::fromLatin1(c.error) + QStringLiteral("</p>"))
            << c.file;
    }
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(ProgramUpdate, ExistingDownloadIsReplaced) {
    server.setFile("/dl/setup.sh", SoapServer::Reply{200, "first", false, 0});
    offer(base(), QStringLiteral("setup.sh"));
    CorvidDownloader downloader(nullptr);
    UpdateRecorder recorder(&downloader);
    downloader.loadInstaller();
    ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 1; }));
    const QString first = downloader.fileName();
    EXPECT_EQ(updateFileBytes(first), QByteArray("first"));
    server.setFile("/dl/setup.sh", SoapServer::Reply{200, "second, longer", false, 0});
    downloader.loadInstaller();
    ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 2; }));
    EXPECT_EQ(downloader.fileName(), first);
    EXPECT_EQ(updateFileBytes(first), QByteArray("second, longer"));
    EXPECT_EQ(updateFolderEntries(downloader.folder()), QStringList{QStringLiteral("setup.sh")});
}

TEST_F(ProgramUpdate, NoFileNoRequest) {
    struct Case {
        const char* file;
        bool unwritableTemp;
    } cases[] = {{"../x", false}, {"..", false}, {".", false}, {"", false}, {"a/../x", false}, {"setup.sh", true}};
    for (const Case& c : cases) {
        offer(base(), QString::fromLatin1(c.file));
        if (c.unwritableTemp)
            qputenv("TMPDIR", QFile::encodeName(scratch.path() + QStringLiteral("/no/such/folder")));
        QWidget wizard;
        auto update = std::make_unique<CorvidUpdateDialog>(&wizard);
        UpdateRecorder recorder(update->downloader());
        QSignalSpy canceled(update.get(), &CorvidUpdateDialog::SIGNAL_installerCanceled);
        update->startDownload();
        qputenv("TMPDIR", QFile::encodeName(temp));
        // Only the file message, and the dialog waits for the user.
        ASSERT_EQ(recorder.messages.size(), 1u) << c.file;
        EXPECT_EQ(recorder.messages[0].first, uiText(206)) << c.file;
        EXPECT_EQ(update->progressFrame()->headerLabel()->text(), uiText(206)) << c.file;
        EXPECT_EQ(recorder.finished, 0) << c.file;
        EXPECT_TRUE(update->isDownloading()) << c.file;
        ASSERT_NE(update->dialog()->bottomRow()->buttonBox()->button(QDialogButtonBox::Cancel), nullptr) << c.file;
        update->dialog()->bottomRow()->buttonBox()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(canceled.size(), 1) << c.file;
        EXPECT_FALSE(update->isDownloading()) << c.file;
        const QString folder = update->downloader()->folder();
        update.reset();
        if (!folder.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(folder)) << c.file;
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(updateFolderEntries(temp).isEmpty());
}

TEST_F(ProgramUpdate, ProgressComesInOrderAndAnUnrunnableFileIsKept) {
    // Several megabytes of what is no program.
    const QByteArray large(3 * 1024 * 1024 + 17, 'z');
    server.setFile("/dl/large.bin", SoapServer::Reply{200, large, false, 0});
    offer(base(), QStringLiteral("large.bin"));
    QWidget wizard;
    CorvidUpdateDialog update(&wizard);
    UpdateRecorder recorder(update.downloader());
    QSignalSpy canceled(&update, &CorvidUpdateDialog::SIGNAL_installerCanceled);
    QSignalSpy running(&update, &CorvidUpdateDialog::SIGNAL_installerRunning);
    update.startDownload();
    ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 1; }));
    ASSERT_TRUE(update.downloader()->isSuccessful());

    // Start message, progress, then the end with the messages of the start
    // (the dialog hears of the end before this recorder does).
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"message", "progress", "message", "message", "finished"}));
    ASSERT_FALSE(recorder.progress.empty());
    qint64 previous = 0;
    for (const auto& step : recorder.progress) {
        EXPECT_GE(step.first, previous);
        EXPECT_EQ(step.second, large.size());
        previous = step.first;
    }
    EXPECT_EQ(recorder.progress.back().first, large.size());
    EXPECT_EQ(update.progressFrame()->progressBar()->maximum(), large.size());
    EXPECT_EQ(update.progressFrame()->progressBar()->value(), large.size());

    // The start fails: the file stays for the user to run by hand.
    const QString path = update.downloader()->fileName();
    EXPECT_EQ(update.runInstaller(path), 0);
    EXPECT_EQ(canceled.size(), 1);
    EXPECT_EQ(running.size(), 0);
    EXPECT_FALSE(update.isDownloading());
    EXPECT_EQ(update.progressFrame()->headerLabel()->text(), uiText(204));
    EXPECT_EQ(update.progressFrame()->messageLabel()->text(), uiText(202).arg(path));
    EXPECT_EQ(updateFileBytes(path), large);
    EXPECT_FALSE(update.findChild<QTimer*>(QStringLiteral("installerRunningTimer"))->isActive());
}

TEST_F(ProgramUpdate, CancelOrCloseLeavesNoPartialFile) {
    // Part of the file comes; the rest never does.
    server.setFile("/dl/slow.sh", SoapServer::Reply{200, QByteArray(64 * 1024, 'p'), false, 4 * 1024 * 1024});
    offer(base(), QStringLiteral("slow.sh"));
    for (const bool deleteInstead : {false, true}) {
        const std::string where = deleteInstead ? "deleted" : "cancelled";
        QWidget wizard;
        auto update = std::make_unique<CorvidUpdateDialog>(&wizard);
        UpdateRecorder recorder(update->downloader());
        std::vector<std::string> order;
        QObject::connect(update.get(), &CorvidUpdateDialog::SIGNAL_installerCanceled, update.get(),
                         [&order] { order.push_back("canceled"); });
        QObject::connect(update->downloader(), &CorvidDownloader::SIGNAL_printMessage, update.get(),
                         [&order](const QString& header) {
                             if (header == uiText(198))
                                 order.push_back("failed");
                         });
        update->startDownload();
        const QString folder = update->downloader()->folder();
        const QString partial = folder + QStringLiteral("/slow.sh");
        ASSERT_TRUE(updateWaitUntil([&] { return QFileInfo(partial).size() > 0; })) << where;
        if (deleteInstead) {
            update.reset();
            EXPECT_FALSE(QFileInfo::exists(folder)) << where;
            continue;
        }
        QTest::mouseClick(update->dialog()->bottomRow()->buttonBox()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        EXPECT_FALSE(update->isDownloading()) << where;
        ASSERT_TRUE(updateWaitUntil([&] { return recorder.finished == 1; })) << where;
        // First the cancel itself, then the download that it ended.
        EXPECT_EQ(order, (std::vector<std::string>{"canceled", "failed", "canceled"})) << where;
        EXPECT_FALSE(update->downloader()->isSuccessful()) << where;
        EXPECT_TRUE(update->downloader()->errorText().startsWith(
            QString::number(QNetworkReply::OperationCanceledError) + QStringLiteral(" - ")))
            << where;
        EXPECT_TRUE(updateFolderEntries(folder).isEmpty()) << where;
        EXPECT_EQ(update->progressFrame()->headerLabel()->text(), uiText(198)) << where;
    }
    EXPECT_FALSE(QFileInfo::exists(marker));
}
