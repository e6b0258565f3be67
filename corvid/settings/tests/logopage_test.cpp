// The logo page: its model over a mounted unit with a logo and product
// settings kept in memory (the face and the logo each written only when
// changed, images compared by identity), picture files taken through the
// controller (made here: one-bit, grey, colour, with transparency, of
// another size, and files that must be refused unread), the framed preview,
// and the page end to end on the simulator's Heron and Finch.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/watchlogokit.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/logo/defaultface.h"
#include "corvid/settings/logo/logocontroller.h"
#include "corvid/settings/logo/logodata.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/logo/logopicture.h"
#include "corvid/settings/logo/logowidget.h"
#include "corvid/settings/logo/pixmapwidget.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/tests/printqt.h"
#include "liborvo/product/face.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace O = Orvo;
using WatchLogoKit::replace;

// The first argument stays default-built, since these tests look only at the face. The Enum passed
// in carries both the present mode and the modes the unit allows, and the tests vary the two.
O::Product::Settings logoPageFaceSettings(const O::Enum<O::Product::Face::Mode>& modes) {
    return O::Product::Settings(
        O::Limited<std::u16string>(),
        O::Timestamped<O::Optional<O::Product::Face>>(O::Optional<O::Product::Face>(O::Product::Face(modes))));
}

// Mounts a fresh unit for each test and binds the model to its monitor, but does not load: each
// test chooses when the first load happens, and can change the unit before it. Members are
// destroyed in reverse order, so the model goes before the service that holds the unit.
class LogoPageOnKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = WatchLogoKit::mountUnit(service, 1);
        ASSERT_NE(unit.logo, nullptr);
        // Dots at the corners and one inside.
        unit.logo->logo_.pixel(0, 0, true);
        // Column 63 and row 29 are the last ones of a 64 x 30 logo, so a wrong size or swapped
        // axes would show in the checks after a load.
        unit.logo->logo_.pixel(63, 29, true);
        unit.logo->logo_.pixel(10, 5, true);
        model.setMonitor(unit.monitor);
    }

    // The cast is dereferenced without a check, so the model must already hold LogoData.
    const LogoData& working() const { return *qobject_cast<const LogoData*>(model.data()); }
    // Changes the page the way a view does: it takes a full copy of the working data, lets the
    // caller alter it and hands the whole copy back through setData(). The working copy itself is
    // const, and only setData() lets the model notice the difference.
    void edit(const std::function<void(LogoData&)>& change) {
        LogoData edited(working());
        change(edited);
        model.setData(&edited);
    }

    SyncKit::Service service;
    WatchLogoKit::Unit unit;
    LogoModel model;
};

} // namespace

TEST_F(LogoPageOnKit, ReadsTheFaceAndTheLogoInLogoForm) {
    const SettingsLogWatch log;
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] LogoModel loading completed"))) << log.added().toStdString();
    const LogoData& data = working();
    EXPECT_TRUE(data.faceSupported);
    EXPECT_EQ(data.faceModes, (QList<int>{0, 3, 6, 9}));
    // The index is a position in faceModes and not a mode number. The present mode 0 happens to be
    // at position 0; mode 6 would be at position 2.
    EXPECT_EQ(data.faceIndex, 0);
    // The mode without a name of its own shows its number.
    EXPECT_EQ(data.faceNames, (QStringList{"Date", "Logo", "Event", "9"}));
    EXPECT_TRUE(data.logoPresent);
    EXPECT_TRUE(data.fileName.isEmpty());
    ASSERT_EQ(data.image.size(), QSize(64, 30));
    EXPECT_EQ(data.image.format(), QImage::Format_Mono);
    // In logo form a dot reads as index 0 and an empty pixel as 1, the reverse of a chosen
    // picture, where index 1 is the dot. The three zeros are the dots from SetUp(); (11, 5) lies
    // beside one of them and was never set.
    EXPECT_EQ(data.image.pixelIndex(0, 0), 0);
    EXPECT_EQ(data.image.pixelIndex(63, 29), 0);
    EXPECT_EQ(data.image.pixelIndex(10, 5), 0);
    EXPECT_EQ(data.image.pixelIndex(11, 5), 1);
    EXPECT_FALSE(model.isModified());

    struct Case {
        int mode;
        const char* name;
    };
    // faceName() needs no model, so it can be asked about modes this unit does not offer. Mode 7
    // has no name and comes back as its digits.
    const Case names[] = {{0, "Date"},  {1, "Time"},     {2, "Date and time"}, {3, "Logo"}, {4, "Label"},
                          {5, "Username"}, {6, "Event"}, {7, "7"}};
    for (const Case& c : names)
        EXPECT_EQ(LogoModel::faceName(c.mode), QString::fromLatin1(c.name));
}

TEST_F(LogoPageOnKit, AFaceIsSupportedOnlyWithItsPresentModeAllowed) {
    struct Case {
        const char* name;
        O::Product::Settings settings;
        bool supported;
        int index;
    };
    // A face counts as supported only if its present mode is found among the allowed ones, and
    // otherwise the index is -1. In the last row the allowed modes are Date and Logo and the
    // present one is Logo, which gives position 1.
    const Case cases[] = {
        {"no face", O::Product::Settings(), false, -1},
        {"a mode outside the allowed ones",
         logoPageFaceSettings(O::Enum<O::Product::Face::Mode>({O::Product::Face::ShowLogo})), false, -1},
        {"the logo shown",
         logoPageFaceSettings(O::Enum<O::Product::Face::Mode>(
             O::Product::Face::ShowLogo, {O::Product::Face::ShowDate, O::Product::Face::ShowLogo})),
         true, 1},
    };
    for (const Case& c : cases) {
        replace(unit.product->settings_, c.settings);
        // The reset makes the next load a first load, so the result depends on this row's settings
        // and not on a comparison with those of the row before.
        model.reset();
        ASSERT_EQ(model.load(), 0) << c.name;
        EXPECT_EQ(working().faceSupported, c.supported) << c.name;
        EXPECT_EQ(working().faceIndex, c.index) << c.name;
    }
    // What stands for a face that is not there.
    EXPECT_EQ(Tools::defaultFace().mode().value(), O::Product::Face::ShowDate);
    EXPECT_TRUE(Tools::defaultFace().mode().variations().empty());
    // Equal addresses mean that one shared object is handed out, not a new face for each call.
    EXPECT_EQ(&Tools::defaultFace(), &Tools::defaultFace());
}

TEST_F(LogoPageOnKit, TheFaceAndTheLogoAreEachWrittenOnlyWhenChanged) {
    ASSERT_EQ(model.load(), 0);
    // Position 2 of the modes 0, 3, 6, 9 is mode 6, and that number has to reach the unit, not the
    // index.
    edit([](LogoData& d) { d.faceIndex = 2; });
    ASSERT_EQ(model.save(), 0);
    EXPECT_EQ(unit.product->productLog.writes, std::vector<std::string>{"settings"});
    EXPECT_TRUE(unit.logo->logoLog.writes.empty());
    EXPECT_EQ(int(unit.product->settings_.face().value().value().mode().value()), 6);

    // The mode without a name is written as itself.
    edit([](LogoData& d) { d.faceIndex = 3; });
    ASSERT_EQ(model.save(), 0);
    EXPECT_EQ(int(unit.product->settings_.face().value().value().mode().value()), 9);

    // Without this the "settings" entries of the two face saves would still be there, and the
    // check that the logo save leaves the settings alone would fail.
    unit.product->productLog.writes.clear();
    // MonoLSB keeps the pixels of a byte in the opposite bit order to Mono. The dot at (5, 7)
    // lands in the right place only if the save goes by pixel index or respects the format, not if
    // it copies raw bytes.
    QImage picture(64, 30, QImage::Format_MonoLSB);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    picture.setPixel(5, 7, 1);
    edit([&picture](LogoData& d) {
        d.image = picture;
        d.fileName = QStringLiteral("/pictures/logo.bmp");
    });
    ASSERT_TRUE(model.isModified());
    const SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] LogoModel saving completed"))) << log.added().toStdString();
    EXPECT_TRUE(unit.product->productLog.writes.empty());
    EXPECT_EQ(unit.logo->logoLog.writes, std::vector<std::string>{"logo"});
    // Index 1 of the picture is a dot, and nothing else.
    const O::Logo::Monochrome& written = unit.logo->logo_;
    ASSERT_EQ(written.width(), 64u);
    ASSERT_EQ(written.height(), 30u);
    EXPECT_TRUE(written.pixel(5, 7));
    EXPECT_EQ(std::count(written.pixels().begin(), written.pixels().end(), true), 1);
    // A successful save makes the device copy equal to the working copy, so nothing is left to
    // write.
    EXPECT_FALSE(model.isModified());
}

TEST_F(LogoPageOnKit, AFailedWriteKeepsThePageModified) {
    ASSERT_EQ(model.load(), 0);
    edit([](LogoData& d) { d.faceIndex = 1; });
    // Makes the write named "settings" fail. The name is the same one that the log of writes
    // records.
    unit.product->productLog.failing = "settings";
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] LogoModel saving failed with exception: ")))
        << log.added().toStdString();
    EXPECT_TRUE(model.isModified());
    // The unit still has mode 0 although index 1, mode 3, was being saved. The edit therefore
    // lives only in the working copy, and the page must stay modified so that the save can be
    // tried again.
    EXPECT_EQ(int(unit.product->settings_.face().value().value().mode().value()), 0);
}

TEST_F(LogoPageOnKit, AReloadReplacesAnUnsavedLogo) {
    ASSERT_EQ(model.load(), 0);
    QImage picture(64, 30, QImage::Format_MonoLSB);
    picture.fill(1);
    edit([&picture](LogoData& d) {
        d.image = picture;
        d.fileName = QStringLiteral("/pictures/logo.png");
    });
    ASSERT_TRUE(model.isModified());
    // Every read logo is a new image, so the device's values come back.
    ASSERT_EQ(model.load(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(working().fileName.isEmpty());
    // Equal cache keys mean both copies share one image, not merely the same pixels. Since images
    // are compared by identity, a separate image here would leave the page modified right after a
    // load.
    EXPECT_EQ(working().image.cacheKey(), model.deviceCopy()->image.cacheKey());
    EXPECT_EQ(working().image.pixelIndex(0, 0), 0);
}

TEST(LogoPageWithoutTheFeatures, ReadsNoFaceAndNoLogo) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    const WatchLogoKit::Unit bare = WatchLogoKit::mountUnit(service, 3, true);
    ASSERT_NE(bare.monitor, nullptr);
    LogoModel model;
    model.setMonitor(bare.monitor);
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const LogoData*>(model.data());
    EXPECT_FALSE(data->faceSupported);
    EXPECT_FALSE(data->logoPresent);
    // The image has the logo's full size even though the unit has no logo.
    EXPECT_EQ(data->image.size(), QSize(64, 30));
    // Without a device logo a reload finds nothing changed.
    LogoData edited(*data);
    edited.faceIndex = 0;
    model.setData(&edited);
    ASSERT_TRUE(model.isModified());
    // The reload compares this reading with the one before, image identity included. If the image
    // that stands for the absent logo were made anew at each read, the device would seem changed
    // and the edit of faceIndex would be lost.
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(model.isModified());
}

namespace {

// Answers the adjustment question with the button given, and counts how
// often it was asked.
class LogoPageAnswer : public QObject {
public:
    // The question has to be answered from a timer, because the click that opens it returns only
    // after it is closed. The timer keeps ticking in the event loop that runs meanwhile, so the
    // object must exist before the file is chosen.
    explicit LogoPageAnswer(QDialogButtonBox::StandardButton button) : m_button(button) {
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(10);
    }
    int asked = 0;
    QString title;
    QStringList captions;

private:
    // Looks through the top-level widgets for a visible dialog that has the wanted button, and
    // answers at most one for each tick of the timer. If none is open, nothing is counted and the
    // next tick looks again.
    void answer() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CorvidDialog*>(widget);
            // A dialog that was already answered may stay in the list while hidden. Skipping it
            // keeps one question from being counted twice.
            if (!dialog || !dialog->isVisible())
                continue;
            QDialogButtonBox* box = dialog->bottomRow()->buttonBox();
            QPushButton* chosen = box->button(m_button);
            if (!chosen)
                continue;
            ++asked;
            title = dialog->title();
            // Captions and title describe the latest question only, while the count runs on.
            captions.clear();
            for (QAbstractButton* button : box->buttons())
                captions.append(button->text());
            // The click comes last because it closes the dialog, and its title and buttons have to
            // be read before that.
            chosen->click();
            return;
        }
    }

    QDialogButtonBox::StandardButton m_button;
    QTimer m_timer;
};

// The page as the settings window holds it: a loaded model, a shown widget
// and the controller between them; files are chosen through the widget's
// hook and written to a folder of the test's own.
class LogoFileChoice : public LogoPageOnKit {
protected:
    // The order matters: the model is loaded before the controller binds the widget, so the view
    // is filled with the device's values from the start and a test begins with an unmodified page.
    void SetUp() override {
        LogoPageOnKit::SetUp();
        ASSERT_EQ(model.load(), 0);
        ASSERT_TRUE(folder.isValid());
        controller = std::make_unique<LogoController>(&model);
        controller->view(&widget);
        // Takes the place of the file dialog. It notes the caption and filter it was given and
        // returns the prepared path, or an empty list when there is none, which stands for a
        // cancelled choice.
        widget.setFileChooser([this](QWidget*, const QString& caption, const QString& filter) {
            chooserCaption = caption;
            chooserFilter = filter;
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget, 10000));
    }

    // Returns a value, so a failed write can only be noted with EXPECT: the ASSERT macros need a
    // function that returns void.
    QString save(const QImage& picture, const QString& name, const char* format) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
        return path;
    }
    // Runs the whole choice before it returns: the hook supplies the path, the controller reads
    // the file, and any question is asked and answered. A test can check the model on the next
    // line, but must set up its LogoPageAnswer first.
    void choose(const QString& path) {
        chosen = path;
        widget.findChild<QPushButton*>(QStringLiteral("openBitmapPushButton"))->click();
    }
    QString shownPath() const {
        return widget.findChild<QLineEdit*>(QStringLiteral("lineEditOpenBitmapPath"))->text();
    }

    // The folder is declared first and so destroyed last, taking its files with it. The controller
    // comes after the widget and is therefore gone before the widget it works with.
    QTemporaryDir folder;
    LogoWidget widget;
    std::unique_ptr<LogoController> controller;
    QString chosen;
    QString chooserCaption;
    QString chooserFilter;
};

// A one-bit picture with its left half at index 1, in the palette given.
QImage logoPageOneBit(const QSize& size, QRgb zero = qRgb(255, 255, 255), QRgb one = qRgb(0, 0, 0)) {
    QImage picture(size, QImage::Format_Mono);
    picture.setColorTable({zero, one});
    // A new QImage has undefined contents, so it has to be cleared to index 0 before single pixels
    // are set.
    picture.fill(0);
    // For a width of 64 this sets columns 0 to 31; with 30 rows that makes 960 pixels at index 1.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            picture.setPixel(x, y, 1);
    return picture;
}

// The PNG chunk checksum.
quint32 logoPageCrc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would disturb the upper bits of the checksum.
        crc ^= quint8(byte);
        // Handles one bit a round. 0 - (crc & 1) is all ones when the lowest bit is set and zero
        // otherwise, so the constant is mixed in exactly when a set bit is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Counts every index other than 0. That gives the number of dots only for a picture in file form;
// in logo form it would count the empty pixels.
int logoPageDots(const QImage& image) {
    int dots = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dots += image.pixelIndex(x, y) != 0 ? 1 : 0;
    return dots;
}

} // namespace

TEST_F(LogoFileChoice, AOneBitPictureOfTheLogosSizeIsTakenAsItIs) {
    // Index 1 is a dot whatever colour the palette gives it.
    const struct {
        const char* name;
        QImage picture;
        const char* format;
    } cases[] = {{"logo.bmp", logoPageOneBit(QSize(64, 30)), "BMP"},
                 {"inverted.png", logoPageOneBit(QSize(64, 30), qRgb(0, 0, 0), qRgb(255, 255, 255)), "PNG"}};
    for (const auto& c : cases) {
        model.revert();
        unit.logo->logoLog.writes.clear();
        const QString path = save(c.picture, QString::fromLatin1(c.name), c.format);
        // No question is expected here. If one came up all the same, this would close it and count
        // it, so the test would fail instead of waiting forever.
        LogoPageAnswer answer(QDialogButtonBox::No);
        choose(path);
        EXPECT_EQ(chooserCaption, QStringLiteral("Open Bitmap"));
        EXPECT_EQ(chooserFilter, QStringLiteral("Image Files (*.bmp *.jpg *.png *.gif)"));
        EXPECT_EQ(answer.asked, 0) << c.name;
        ASSERT_TRUE(model.isModified()) << c.name;
        EXPECT_EQ(working().fileName, path);
        EXPECT_EQ(shownPath(), path);
        EXPECT_TRUE(LogoPicture::isOneBit(working().image));
        // The left half has to read as index 1 in both files, although the second paints it white
        // on black. Going by brightness would turn that picture round.
        EXPECT_EQ(working().image.pixelIndex(0, 0), 1) << c.name;
        EXPECT_EQ(working().image.pixelIndex(63, 0), 0) << c.name;

        ASSERT_EQ(model.save(), 0);
        EXPECT_EQ(unit.logo->logoLog.writes, std::vector<std::string>{"logo"});
        // Index 1 became the dots: the left half.
        const O::Logo::Monochrome& written = unit.logo->logo_;
        EXPECT_TRUE(written.pixel(0, 0)) << c.name;
        EXPECT_TRUE(written.pixel(31, 29)) << c.name;
        EXPECT_FALSE(written.pixel(32, 0)) << c.name;
        EXPECT_EQ(std::count(written.pixels().begin(), written.pixels().end(), true), 32 * 30) << c.name;
    }
}

TEST_F(LogoFileChoice, OtherPicturesAreAdjustedOnlyAfterTheQuestion) {
    // Black in rows 0 to 9 only: 64 x 10 gives the 640 dots expected below. The colour picture has
    // its black in rows 20 to 29, so a picture turned upside down would be noticed.
    QImage grey(64, 30, QImage::Format_Grayscale8);
    grey.fill(255);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 10; ++y)
            grey.setPixel(x, y, 0);
    QImage colour(64, 30, QImage::Format_RGB32);
    colour.fill(qRgb(255, 255, 255));
    for (int x = 0; x < 64; ++x)
        for (int y = 20; y < 30; ++y)
            colour.setPixel(x, y, qRgb(0, 0, 0));
    // Opaque white pixels in a transparent field: their shape counts, not
    // their colour.
    QImage shape(64, 30, QImage::Format_ARGB32);
    // The field must be cleared to transparent first. The opaque columns 0 to 15 over 30 rows then
    // make 480 dots.
    shape.fill(Qt::transparent);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 30; ++y)
            shape.setPixel(x, y, qRgba(255, 255, 255, 255));
    // `dot` must come out as index 1 and `clear` as index 0, and `dots` is the exact total. The
    // shape and the doubled picture place the two points on either side of an edge.
    struct Case {
        const char* name;
        QImage picture;
        const char* format;
        QPoint dot;
        QPoint clear;
        int dots;
    };
    // The last picture is 128 x 60 with columns 0 to 63 set. Halved to 64 x 30 it has columns 0 to
    // 31 set, so (31, 29) is a dot, (32, 0) is not, and the total is 32 x 30 = 960.
    const Case cases[] = {
        {"grey.png", grey, "PNG", QPoint(3, 3), QPoint(3, 25), 640},
        {"colour.png", colour, "PNG", QPoint(3, 25), QPoint(3, 3), 640},
        {"shape.png", shape, "PNG", QPoint(15, 29), QPoint(16, 0), 480},
        {"twice.png", logoPageOneBit(QSize(128, 60)), "PNG", QPoint(31, 29), QPoint(32, 0), 960},
    };
    for (const Case& c : cases) {
        // These cases are never saved, so the picture of the previous one has to be dropped here.
        // Otherwise isModified() would be true before this file was even chosen.
        model.revert();
        const QString path = save(c.picture, QString::fromLatin1(c.name), c.format);
        // A new object for each case, so that `asked` starts at 0 and an answer of 1 means exactly
        // one question for this file.
        LogoPageAnswer answer(QDialogButtonBox::Yes);
        choose(path);
        EXPECT_EQ(answer.asked, 1) << c.name;
        EXPECT_EQ(answer.title, QStringLiteral("Image adjustment required"));
        EXPECT_EQ(answer.captions.size(), 2);
        EXPECT_TRUE(answer.captions.contains(QStringLiteral("Continue")));
        EXPECT_TRUE(answer.captions.contains(QStringLiteral("Cancel")));
        ASSERT_TRUE(model.isModified()) << c.name;
        const QImage& image = working().image;
        EXPECT_EQ(image.size(), QSize(64, 30)) << c.name;
        EXPECT_TRUE(LogoPicture::isOneBit(image)) << c.name;
        EXPECT_EQ(image.pixelIndex(c.dot), 1) << c.name;
        EXPECT_EQ(image.pixelIndex(c.clear), 0) << c.name;
        // The exact total rules out stray dots, such as dithering or a blurred edge would leave,
        // which the two single points could miss.
        EXPECT_EQ(logoPageDots(image), c.dots) << c.name;
        EXPECT_EQ(shownPath(), path);
    }
}

TEST_F(LogoFileChoice, CancellingTheQuestionChangesNothing) {
    QImage grey(64, 30, QImage::Format_Grayscale8);
    // All black, so the picture would fill the logo with dots if it were taken in spite of the
    // answer.
    grey.fill(0);
    const QString path = save(grey, QStringLiteral("grey.png"), "PNG");
    LogoPageAnswer answer(QDialogButtonBox::No);
    choose(path);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(shownPath().isEmpty());
    // The working copy still shares the device's image: it was not swapped for another one with
    // the same look.
    EXPECT_EQ(working().image.cacheKey(), model.deviceCopy()->image.cacheKey());
}

TEST_F(LogoFileChoice, FilesThatCannotBeTakenAreRefusedUnreadAndSilently) {
    // A PNG header that declares 20000 x 20000 pixels, and nothing more.
    const QByteArray header = QByteArray::fromHex("49484452") + QByteArray::fromHex("00004e2000004e200806000000");
    const quint32 crc = logoPageCrc32(header);
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d") + header;
    // Appends the checksum with its highest byte first, as PNG stores numbers. It has to be right,
    // or the file could be refused as damaged and the test would say nothing about its size.
    for (int shift = 24; shift >= 0; shift -= 8)
        huge.append(char((crc >> shift) & 0xFF));
    QImage small(64, 30, QImage::Format_RGB32);
    small.fill(Qt::black);
    const QString portable = save(small, QStringLiteral("portable.ppm"), "PPM");
    const QString disguised = folder.filePath(QStringLiteral("disguised.png"));
    // A sound picture of a kind the filter does not offer, under a name that it does. Judging by
    // the suffix alone would let it in.
    ASSERT_TRUE(QFile::copy(portable, disguised));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"huge.png", huge}, {"broken.png", QByteArray("not a picture at all")}, {"empty.bmp", {}}};
    QStringList paths{folder.filePath(QStringLiteral("missing.png")), portable, disguised, folder.path()};
    for (const auto& f : files) {
        // Each file is closed at the end of its round, which flushes its bytes to disk before any
        // of the paths is chosen.
        QFile file(folder.filePath(QString::fromLatin1(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        paths.append(file.fileName());
    }
    EXPECT_TRUE(LogoPicture::read(folder.filePath(QStringLiteral("huge.png"))).isNull());
    // The side limit, on real pictures.
    QImage wide(LogoPicture::kMaxSide, 1, QImage::Format_Mono);
    wide.fill(0);
    EXPECT_FALSE(LogoPicture::read(save(wide, QStringLiteral("wide.png"), "PNG")).isNull());
    QImage wider(LogoPicture::kMaxSide + 1, 1, QImage::Format_Mono);
    wider.fill(0);
    EXPECT_TRUE(LogoPicture::read(save(wider, QStringLiteral("wider.png"), "PNG")).isNull());
    // The answer is Yes on purpose: if a question did come up for one of these files, the picture
    // would be accepted and the model would show it as modified.
    LogoPageAnswer answer(QDialogButtonBox::Yes);
    for (const QString& path : paths) {
        choose(path);
        EXPECT_FALSE(model.isModified()) << path.toStdString();
    }
    EXPECT_EQ(answer.asked, 0);
    EXPECT_TRUE(shownPath().isEmpty());
    // A cancelled file choice sends nothing.
    chosen.clear();
    // The empty path makes the hook return an empty list, and the widget must then stay silent
    // instead of sending an empty path on.
    QSignalSpy selected(&widget, &LogoWidget::logoSelected);
    choose(QString());
    EXPECT_EQ(selected.count(), 0);
}

TEST(LogoPageWidget, ShowsTheDataAndEnablesWhatTheDeviceHas) {
    LogoWidget widget;
    QSignalSpy edits(&widget, &View::dataChanged);
    LogoData data;
    data.faceSupported = true;
    data.faceModes = {0, 3};
    data.faceNames = QStringList{"Date", "Logo"};
    data.faceIndex = 1;
    data.logoPresent = false;
    widget.data(&data);
    // Filling the widget from data changes its combo box too, but that must not come back as an
    // edit.
    EXPECT_EQ(edits.count(), 0);
    auto* combo = widget.findChild<QComboBox*>(QStringLiteral("comboBoxWatchFace"));
    auto* browse = widget.findChild<QPushButton*>(QStringLiteral("openBitmapPushButton"));
    auto* preview = widget.findChild<PixmapWidget*>(QStringLiteral("logoPreview"));
    ASSERT_TRUE(combo && browse && preview);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Logo"));
    EXPECT_TRUE(combo->isEnabled());
    // Without a device logo no logo can be chosen.
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_FALSE(preview->isEnabled());
    // 64 x 4 + 2 by 30 x 4 + 2: the logo at four times its size with one pixel of frame on each
    // side.
    EXPECT_EQ(preview->sizeHint(), QSize(258, 122));

    const LogoData* reported = nullptr;
    // The cast yields null for any other kind of data, so the check below covers both a missing
    // signal and one with the wrong content.
    QObject::connect(&widget, &View::dataChanged,
                     [&reported](const Data* d) { reported = qobject_cast<const LogoData*>(d); });
    // Outside a fill, a change of the combo box counts as an edit and is reported before this call
    // returns.
    combo->setCurrentIndex(0);
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->faceIndex, 0);

    // Both flags are turned round, face off and logo on, which shows that each control follows its
    // own flag and not the other's.
    data.faceSupported = false;
    data.logoPresent = true;
    QImage picture(64, 30, QImage::Format_Mono);
    picture.fill(1);
    picture.setPixel(2, 3, 0);
    data.image = picture;
    widget.data(&data);
    // The preview shows the logo in its own colours.
    const QImage shown = preview->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(64, 30));
    EXPECT_EQ(shown.pixel(2, 3), picture.pixel(2, 3));
    EXPECT_EQ(shown.pixel(3, 3), picture.pixel(3, 3));
    // Makes sure the two comparisons above mean something: a preview in a single colour could not
    // pass all three.
    EXPECT_NE(shown.pixel(2, 3), shown.pixel(3, 3));
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_TRUE(browse->isEnabled());

    widget.modelName(QStringLiteral("Heron"));
    EXPECT_EQ(widget.modelName(), QStringLiteral("Heron"));

    // A change of language writes the form's texts again.
    auto* label = widget.findChild<QLabel*>(QStringLiteral("labelWatchFace"));
    ASSERT_NE(label, nullptr);
    // With wrong texts in place, the right ones can only come from the handling of the event
    // below.
    label->setText(QStringLiteral("stale"));
    browse->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and does not take the event over, so an event on the stack is
    // enough.
    QCoreApplication::sendEvent(&widget, &change);
    EXPECT_EQ(label->text(), QStringLiteral("Watch face"));
    EXPECT_EQ(browse->text(), QStringLiteral("Browse..."));
}

TEST(LogoPreview, AsksForTheZoomedSizeAndDrawsOnePixelOffCentre) {
    PixmapWidget empty;
    empty.setFrameShape(QFrame::Box);
    // Without a picture the preview asks for no size at all, not even room for its frame.
    EXPECT_EQ(empty.sizeHint(), QSize(-1, -1));

    QImage picture(64, 30, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    picture.setPixel(1, 0, qRgb(255, 255, 0));
    PixmapWidget preview;
    preview.setFrameShape(QFrame::Box);
    // The frame takes one pixel on each side. That is the 2 added to both measures below.
    ASSERT_EQ(preview.frameWidth(), 1);
    preview.setPixmap(QPixmap::fromImage(picture));
    EXPECT_EQ(preview.sizeHint(), QSize(258, 122));
    preview.setZoom(2.5);
    // 64 x 2.5 = 160 and 30 x 2.5 = 75, so a fractional zoom is kept and not rounded to a whole
    // number.
    EXPECT_EQ(preview.sizeHint(), QSize(160 + 2, 75 + 2));
    preview.setZoom(4.0);

    preview.resize(258, 122);
    QImage painted(258, 122, QImage::Format_RGB32);
    painted.fill(qRgb(255, 0, 0));
    // DrawChildren alone leaves out the widget's background, so every pixel the preview does not
    // paint keeps the red it was filled with.
    preview.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    // At zoom 4 behind a frame of 1, source pixel (0, 0) covers 1 to 4 in both directions, (1, 0)
    // starts at x = 5 and (2, 0) at x = 9. The last pixel, (63, 29), ends at (256, 120), just
    // inside the frame.
    EXPECT_EQ(painted.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(painted.pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(painted.pixel(5, 1), qRgb(255, 255, 0));
    EXPECT_EQ(painted.pixel(9, 1), qRgb(0, 200, 0));
    EXPECT_EQ(painted.pixel(256, 120), qRgb(0, 200, 0));

    // A null picture: the frame only.
    empty.resize(40, 40);
    QImage frameOnly(40, 40, QImage::Format_RGB32);
    frameOnly.fill(qRgb(255, 0, 0));
    empty.render(&frameOnly, QPoint(), QRegion(), QWidget::DrawChildren);
    // Red in the middle shows that nothing was drawn there; the changed pixel at the left edge is
    // the frame.
    EXPECT_EQ(frameOnly.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_NE(frameOnly.pixel(0, 20), qRgb(255, 0, 0));
}

namespace {

constexpr std::uint8_t kLogoPageFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

// Whether the unit was sent `code` from entry `from` of its log on.
bool logoPageSent(const std::vector<orvodsim::Logged>& log, std::uint16_t code, std::size_t from = 0) {
    // Starting at `from` lets a caller leave out what was logged before the step it checks.
    for (std::size_t i = from; i < log.size(); ++i) {
        const orvodsim::Logged& entry = log[i];
        if (entry.code == code)
            return true;
        // A logged entry can carry further messages behind its first one, each with a code of its
        // own. Looking at entry.code alone would miss those.
        for (const orvodsim::Bytes& follower : entry.followers)
            if (orvodsim::codeOf(follower) == code)
                return true;
    }
    return false;
}

} // namespace

TEST(LogoPageOnTheSimulator, TheHeronsFaceAndLogoAreWrittenEachAlone) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    SyncKit::Service service;
    HRMLocal* handle = SettingsTestKit::mountHeron(service, heron);
    ASSERT_NE(handle, nullptr);

    LogoModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const LogoData*>(model.data());
    EXPECT_TRUE(data->faceSupported);
    EXPECT_EQ(data->faceModes, (QList<int>{0, 3, 6}));
    EXPECT_EQ(data->faceNames, (QStringList{"Date", "Logo", "Event"}));
    EXPECT_EQ(data->faceIndex, 0);
    ASSERT_TRUE(data->logoPresent);
    ASSERT_EQ(data->image.size(), QSize(64, 30));

    // Only the face: the product settings, not the logo.
    LogoData face(*data);
    face.faceIndex = 1;
    model.setData(&face);
    // The load has left its own traffic in the log; clearing it here leaves only what the save
    // sends.
    heron->clearLog();
    ASSERT_EQ(model.save(), 0);
    // Code 150 goes out when the face is saved and 9 when the logo is. Each of the two saves
    // checks that its own code was sent and the other was not.
    EXPECT_TRUE(logoPageSent(heron->log(), 150));
    EXPECT_FALSE(logoPageSent(heron->log(), 9));
    EXPECT_NE(heron->store().value(149), orvodsim::Bytes{0});

    // Only a new logo: one dot at the top left.
    LogoData logo(*qobject_cast<const LogoData*>(model.data()));
    QImage picture(64, 30, QImage::Format_MonoLSB);
    picture.fill(0);
    picture.setPixel(0, 0, 1);
    logo.image = picture;
    logo.fileName = QStringLiteral("/pictures/dot.png");
    model.setData(&logo);
    heron->clearLog();
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(logoPageSent(heron->log(), 9));
    EXPECT_FALSE(logoPageSent(heron->log(), 150));
    // Width, height, then the rows from the bottom up, the leftmost pixel in
    // bit 7: the top row is the last.
    const orvodsim::Bytes stored = heron->store().value(12);
    // Two bytes for width and height, then 30 rows of 64 / 8 = 8 bytes: 2 + 240 = 242.
    ASSERT_EQ(stored.size(), 242u);
    // Byte 234 is the first of the last stored row, which is the top row of the picture. Its
    // leftmost pixel is bit 7, hence 0x80.
    EXPECT_EQ(stored[2 + 29 * 8], 0x80);
    int dots = 0;
    for (std::size_t i = 2; i < stored.size(); ++i)
        for (int bit = 0; bit < 8; ++bit)
            dots += (stored[i] >> bit) & 1;
    EXPECT_EQ(dots, 1);
    EXPECT_FALSE(model.isModified());

    // Read back, the logo comes in logo form: the dot at index 0.
    ASSERT_EQ(model.load(), 0);
    const auto* reread = qobject_cast<const LogoData*>(model.data());
    // The face saved first is still in place, so writing the logo alone did not undo it.
    EXPECT_EQ(reread->faceIndex, 1);
    EXPECT_EQ(reread->image.pixelIndex(0, 0), 0);
    EXPECT_EQ(reread->image.pixelIndex(1, 0), 1);
    EXPECT_TRUE(reread->fileName.isEmpty());
}

TEST(LogoPageOnTheSimulator, TheFinchsFace) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    SyncKit::Service service;
    HRMLocal* handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(kLogoPageFinchRelease));
    ASSERT_NE(handle, nullptr);

    LogoModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const LogoData*>(model.data());
    // This unit offers only modes 0 and 3, so index 1 stands for mode 3.
    EXPECT_EQ(data->faceModes, (QList<int>{0, 3}));
    EXPECT_EQ(data->faceIndex, 0);
    EXPECT_TRUE(data->logoPresent);
    LogoData face(*data);
    face.faceIndex = 1;
    model.setData(&face);
    // Here the log is not cleared; its length is remembered instead, and only entries from there
    // on are searched.
    const std::size_t before = finch->log().size();
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(logoPageSent(finch->log(), 150, before));
    EXPECT_FALSE(logoPageSent(finch->log(), 9, before));
    // Read back from the unit.
    model.reset();
    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(qobject_cast<const LogoData*>(model.data())->faceIndex, 1);
}
