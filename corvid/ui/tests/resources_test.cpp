// The built-in pictures and style sheets: every picture of the list loads in
// its size, every picture a style sheet names exists, and the notification
// popup's rules give its message and frame their pictures.
#include "corvid/ui/corvidnotificationpopup.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/tools.h"
#include "liborvo/system/tests/locations.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextStream>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One picture as a resource path with the pixel size it must have. Each frame of an animation is
// an entry of its own, and the frames share one size.
struct ListedPicture {
    QString path;
    QSize size;
};

// images.txt: "<name> <width> <height> <look> <colours...>"; an animation
// ("frames:<n>") stands for <name>/<name>0.png ... <name>/<name><n-1>.png.
QList<ListedPicture> resourcesListedPictures() {
    QList<ListedPicture> pictures;
    QFile listing(QString::fromStdString(OrvoTest::SourcePath("corvid/resources/images.txt")));
    // ASSERT_TRUE cannot be used in a function that returns a value. If the file does not open,
    // the loop below finds nothing and the list comes back empty.
    EXPECT_TRUE(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&listing);
    while (!in.atEnd()) {
        // Keeps what stands before the first '#', so a comment line becomes empty and is skipped
        // below. No field, colours included, may therefore contain that sign.
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        EXPECT_GE(fields.size(), 5) << line.toStdString();
        // The failed expectation above does not stop the function, so a short line has to be
        // skipped here before at() reaches past its end.
        if (fields.size() < 5)
            continue;
        const QSize size(fields.at(1).toInt(), fields.at(2).toInt());
        if (fields.at(3).startsWith(QLatin1String("frames:"))) {
            // The count follows the seven characters of "frames:". For "frames:12" the loop adds
            // frames 0 to 11; text that is no number gives 0 and adds nothing.
            const int count = fields.at(3).mid(7).toInt();
            for (int i = 0; i < count; ++i)
                pictures.append({QStringLiteral(":/images/%1/%1%2.png").arg(fields.at(0)).arg(i), size});
        } else {
            // A still picture's name is used as listed, extension included, whereas the frames
            // above get ".png" added.
            pictures.append({QStringLiteral(":/images/") + fields.at(0), size});
        }
    }
    return pictures;
}

} // namespace

TEST(Resources, EveryListedPictureLoadsInItsSize) {
    const QList<ListedPicture> pictures = resourcesListedPictures();
    // Without this an empty list would let the loop pass without checking anything.
    ASSERT_GT(pictures.size(), 50);
    for (const ListedPicture& picture : pictures) {
        const QPixmap loaded(picture.path);
        EXPECT_FALSE(loaded.isNull()) << picture.path.toStdString();
        EXPECT_EQ(loaded.size(), picture.size) << picture.path.toStdString();
    }
}

TEST(Resources, EveryPictureTheWindowsNameIsListed) {
    QStringList listed;
    for (const ListedPicture& picture : resourcesListedPictures())
        listed.append(picture.path);
    // Names the frame, header, tools and animations of these windows use.
    for (const char* name : {":/images/corvid_mirrored.png", ":/images/orvo.png", ":/images/stridewell_logo.png",
                             ":/images/bottomfadeback.png", ":/images/edu_bottomfadeback.png",
                             ":/images/corvid_loading/corvid_loading0.png",
                             ":/images/corvid_loading/corvid_loading11.png", ":/images/waiting/waiting0.png",
                             ":/images/bg_fade.png", ":/images/orvo_gray.png"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(name))) << name;
    // Resources hold exactly the listed pictures.
    QStringList shipped;
    // Folders still to visit: each one found is appended and the loop takes from the front until
    // none is left. Leaving out "." and ".." keeps the walk from running in circles.
    QList<QDir> folders{QDir(QStringLiteral(":/images"))};
    while (!folders.isEmpty()) {
        const QDir folder = folders.takeFirst();
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                folders.append(QDir(entry.filePath()));
            else
                shipped.append(entry.filePath());
        }
    }
    // The walk and the list come in different orders, so both are sorted. The comparison then
    // fails for a picture missing on either side and also for one listed twice.
    shipped.sort();
    listed.sort();
    EXPECT_EQ(shipped, listed);
}

TEST(Resources, EveryPictureAStyleSheetNamesExists) {
    const QStringList sheets = QDir(QStringLiteral(":/style")).entryList({QStringLiteral("*.css")});
    for (const char* expected : {"corvid_styles.css", "edu_corvid_styles.css", "corvid_tableview.css",
                                 "corvid_basicpushbutton.css", "corvid_bigpushbutton.css", "stylesheet.css"})
        EXPECT_TRUE(sheets.contains(QString::fromLatin1(expected))) << expected;
    // Captures everything between the parentheses as the path, as in url(:/images/bg_fade.png).
    // Quotes would become part of the path and the picture would not load, so the sheets have to
    // write it bare.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    int named = 0;
    for (const QString& sheet : sheets) {
        QFile file(QStringLiteral(":/style/") + sheet);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        for (auto match = url.globalMatch(text); match.hasNext();) {
            const QString path = match.next().captured(1);
            ++named;
            EXPECT_FALSE(QPixmap(path).isNull()) << sheet.toStdString() << ": " << path.toStdString();
        }
    }
    // Guards against a pattern that matches nothing, which would leave the loop with no picture to
    // check.
    EXPECT_GT(named, 10);
}

// The popup's frame repeats its fade across the top, its message carries the
// grey mark in the bottom-right corner; without the popup around them the
// same objects get neither.
TEST(Resources, ThePopupsFrameAndMessageShowTheirPictures) {
    const QPixmap fade(QStringLiteral(":/images/bg_fade.png"));
    const QPixmap mark(QStringLiteral(":/images/orvo_gray.png"));
    ASSERT_FALSE(fade.isNull());
    ASSERT_FALSE(mark.isNull());
    // The label's last pixel is compared with the mark's last pixel, so the mark must sit unscaled
    // in the very corner to match.
    const QColor markEdge = mark.toImage().pixelColor(mark.width() - 1, mark.height() - 1);
    const QColor fadeTop = fade.toImage().pixelColor(0, 0);

    // The comparisons below must equal inPopup: the colours have to match inside the popup and
    // differ outside it, so a rule that applies too widely fails the second round.
    for (const bool inPopup : {true, false}) {
        SCOPED_TRACE(inPopup ? "in the popup" : "elsewhere");
        QWidget parent;
        // Declared after its parent so that it is destroyed first and leaves the parent's child
        // list; the other way round it would be deleted twice.
        std::unique_ptr<QWidget> host;
        if (inPopup)
            host = std::make_unique<CorvidNotificationPopup>(&parent, QStringLiteral("T"), QStringLiteral("M"), 10000);
        else
            host = std::make_unique<QWidget>(&parent);
        host->setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));
        auto* frame = new QFrame(host.get());
        frame->setObjectName(QStringLiteral("frame"));
        frame->setGeometry(0, 0, 300, 120);
        auto* message = new QLabel(QStringLiteral("A message"), frame);
        message->setObjectName(QStringLiteral("lblNotifyMessage"));
        message->setGeometry(10, 20, 200, 80);
        auto* close = new QToolButton(frame);
        close->setObjectName(QStringLiteral("pbNotifyClose"));
        close->setGeometry(270, 5, 22, 22);

        // grab() renders a widget that was never shown, so neither host has to appear on screen.
        const QImage messageShot = message->grab().toImage();
        EXPECT_EQ(messageShot.pixelColor(messageShot.width() - 1, messageShot.height() - 1) == markEdge, inPopup);
        // Inside the border and the padding, clear of the rounded corners.
        const QImage frameShot = frame->grab().toImage();
        EXPECT_EQ(frameShot.pixelColor(150, 2) == fadeTop, inPopup) << frameShot.pixelColor(150, 2).name().toStdString();
    }
}
