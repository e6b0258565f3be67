// The animated icon: numbered frames when no reader for the animation
// exists, the animation itself when one does.
#include "corvid/ui/clickablelabel.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/tests/printqt.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Frames of the same picture are the same pixels.
bool movieSamePicture(const QPixmap& a, const QPixmap& b) {
    // Equality covers size and format as well as pixels. Two null pixmaps also count as the same,
    // so a frame that failed to load is not caught here but by the count and size checks in the
    // tests.
    return a.toImage() == b.toImage();
}

} // namespace

TEST(CorvidMovieFrames, AnAnimationWithoutAReaderStepsThroughItsFrames) {
    // The host comes before the movie so that it is destroyed after it. The other way round, the
    // host would delete its child label while the movie still existed.
    QWidget host;
    CorvidMovie movie(QStringLiteral(":/images/corvid_loading.gif"), QByteArray(), &host);
    ASSERT_TRUE(movie.inFrameMode());
    ASSERT_EQ(movie.frameTotal(), 12);
    QLabel* label = movie.frameLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), &host);
    const QList<QPixmap> frames = CorvidMovie::loadFrames(QStringLiteral("corvid_loading"));
    ASSERT_EQ(frames.size(), 12);
    EXPECT_EQ(label->size(), frames.first().size());
    EXPECT_TRUE(movieSamePicture(movie.currentPixmap(), frames.first()));

    // Our own signal, not QMovie's of the same signature.
    QSignalSpy changed(&movie, &CorvidMovie::frameChanged);
    // Twelve steps are one full round, called directly so that no timer or event loop is needed.
    for (int step = 1; step <= 12; ++step)
        movie.SLOT_transform();
    ASSERT_EQ(changed.size(), 12);
    // Each signal carries the index stepped to, not the one left: the first reports 1, the
    // eleventh 11, and the twelfth wraps to 12 % 12 = 0.
    for (int step = 0; step < 12; ++step)
        EXPECT_EQ(changed.at(step).at(0).toInt(), (step + 1) % 12) << step;
    EXPECT_EQ(movie.frameIndex(), 0);
    // From frame 0, two more steps land on index 2, which shows that the picture keeps up with the
    // index after a wrap.
    movie.SLOT_transform();
    movie.SLOT_transform();
    EXPECT_TRUE(movieSamePicture(movie.currentPixmap(), frames.at(2)));
}

TEST(CorvidMovieFrames, TimerRunsAndStopKeepsTheShownFrame) {
    QWidget host;
    CorvidMovie movie(QStringLiteral(":/images/corvid_loading.gif"), QByteArray(), &host);
    ASSERT_TRUE(movie.inFrameMode());
    QSignalSpy changed(&movie, &CorvidMovie::frameChanged);
    movie.SLOT_startAnimation();
    EXPECT_FALSE(movie.frameLabel()->isHidden());
    // The timer is found through the object tree, so it has to stay a child of the movie.
    auto* timer = movie.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    // The wait runs the event loop, without which the timer could not fire. It ends at the third
    // signal, about 300 ms at this interval; 20000 ms is only the limit.
    ASSERT_TRUE(QTest::qWaitFor([&changed] { return changed.size() >= 3; }, 20000));
    movie.SLOT_stopAnimation();
    EXPECT_FALSE(timer->isActive());
    // Read after the stop, this index is the base for the resume check below: if 3 was shown, the
    // next start has to report 4 first, and if 11 was shown, 0.
    const int shown = movie.frameIndex();
    const QPixmap picture = movie.currentPixmap();
    EXPECT_FALSE(movie.frameLabel()->isHidden());
    EXPECT_EQ(movie.frameIndex(), shown);
    EXPECT_TRUE(movieSamePicture(movie.currentPixmap(), picture));
    // Running again goes on from the shown frame.
    changed.clear();
    movie.SLOT_startAnimation();
    ASSERT_TRUE(QTest::qWaitFor([&changed] { return !changed.isEmpty(); }, 20000));
    EXPECT_EQ(changed.first().at(0).toInt(), (shown + 1) % 12);
    movie.SLOT_stopAnimation();
    movie.hideFrames();
    EXPECT_TRUE(movie.frameLabel()->isHidden());
}

TEST(CorvidMovieFrames, NoFramesStillReportsFrameZero) {
    QWidget host;
    CorvidMovie movie(QStringLiteral(":/images/no_such_animation.gif"), QByteArray(), &host);
    ASSERT_TRUE(movie.inFrameMode());
    EXPECT_EQ(movie.frameTotal(), 0);
    QSignalSpy changed(&movie, &CorvidMovie::frameChanged);
    // With a total of zero there is nothing to take a remainder by, yet each step still has to
    // emit its signal, with index 0 and a null picture.
    movie.SLOT_transform();
    movie.SLOT_transform();
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 0);
    EXPECT_TRUE(movie.currentPixmap().isNull());
}

TEST(CorvidMovieFrames, LoadFramesAcceptsTheBareNameAndTheAnimationPath) {
    const QList<QPixmap> bare = CorvidMovie::loadFrames(QStringLiteral("corvid_loading"));
    const QList<QPixmap> full = CorvidMovie::loadFrames(QStringLiteral(":/images/corvid_loading.gif"));
    ASSERT_EQ(bare.size(), 12);
    ASSERT_EQ(full.size(), bare.size());
    for (int i = 0; i < bare.size(); ++i)
        EXPECT_TRUE(movieSamePicture(bare.at(i), full.at(i))) << i;
    EXPECT_EQ(CorvidMovie::loadFrames(QStringLiteral(":/images/waiting.gif")).size(), 8);
    EXPECT_TRUE(CorvidMovie::loadFrames(QString()).isEmpty());
}

TEST(CorvidMovieFrames, SetParentMovesTheFrameLabelAlong) {
    QWidget first;
    QWidget second;
    auto* movie = new CorvidMovie(QStringLiteral(":/images/waiting.gif"), QByteArray(), &first);
    // From here the second widget owns the movie, and the label has to change its parent widget
    // too, or it would stay behind in the first.
    movie->setParent(&second);
    EXPECT_EQ(movie->parent(), &second);
    EXPECT_EQ(movie->frameLabel()->parentWidget(), &second);
    // The pointer turns null when the label is destroyed. As the second widget is still alive at
    // that point, only deleting the movie can have removed the label.
    QPointer<QLabel> label = movie->frameLabel();
    delete movie;
    EXPECT_TRUE(label.isNull());
}

TEST(CorvidMovieReadable, AReadableAnimationPlaysWithoutFrameLabel) {
    // A one-pixel, two-frame GIF.
    static const unsigned char kTinyGif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00,
        0x00, 0x00, 0xff, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e,
        0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xf9, 0x04,
        0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02,
        0x02, 0x4c, 0x01, 0x00, 0x3b};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tiny.gif"));
    {
        // The inner block closes the file and so flushes its bytes before the movie opens the same
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(kTinyGif), sizeof kTinyGif);
    }
    QWidget host;
    CorvidMovie movie(path, QByteArray("gif"), &host);
    if (!movie.isValid())
        GTEST_SKIP() << "no GIF reader installed";
    EXPECT_FALSE(movie.inFrameMode());
    EXPECT_EQ(movie.frameLabel(), nullptr);
    QSignalSpy changed(&movie, &CorvidMovie::frameChanged);
    movie.SLOT_startAnimation();
    EXPECT_EQ(movie.state(), QMovie::Running);
    ASSERT_TRUE(QTest::qWaitFor([&movie] { return !movie.currentPixmap().isNull(); }, 20000));
    EXPECT_EQ(movie.currentPixmap().size(), QSize(1, 1));
    movie.SLOT_stopAnimation();
    EXPECT_EQ(movie.state(), QMovie::NotRunning);
    // Only the frame mode reports through the movie's own signal.
    EXPECT_TRUE(changed.isEmpty());
}

TEST(ClickableLabelSignals, PressAndLeaveAreReported) {
    ClickableLabel label;
    label.resize(50, 20);
    QSignalSpy clicked(&label, &ClickableLabel::clicked);
    QSignalSpy left(&label, &ClickableLabel::leave);
    QTest::mouseClick(&label, Qt::LeftButton);
    // The event is sent straight to the label and handled before the call returns, so the count
    // can be read at once. It stays on the stack because sendEvent takes no ownership.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(left.size(), 1);
}
