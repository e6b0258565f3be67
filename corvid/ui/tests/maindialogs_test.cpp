// The main controller's framed dialogs: what each builder makes in either
// service mode (title, buttons, frame, shape, modality, place, text), what
// its buttons do, the rounded look and the transfer-unit pictures.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"

#include <QBitmap>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Restores the training-service mode whatever a test leaves behind.
struct MainDialogsModeGuard {
    // A destructor also runs when a failed assertion leaves the test early, so the mode cannot
    // leak into the next test.
    ~MainDialogsModeGuard() { AppSettings::setServiceMode(0); }
};

// Maps the standard button value to the button's text. The map sorts by value, so comparing two of
// them does not depend on the order in which the platform lays out the buttons. A dialog without a
// bottom row gives an empty map.
std::map<int, QString> mainDialogsButtons(CorvidDialog& dialog) {
    std::map<int, QString> found;
    if (!dialog.bottomRow())
        return found;
    for (QAbstractButton* button : dialog.bottomRow()->buttonBox()->buttons())
        found[int(dialog.bottomRow()->buttonBox()->standardButton(button))] = button->text();
    return found;
}

// The message sits in the label of a text frame or in the header of a progress frame. Missing
// content fails both casts and gives a null text.
QString mainDialogsText(CorvidDialog& dialog) {
    if (auto* text = qobject_cast<TextFrame*>(dialog.content()))
        return text->label()->text();
    if (auto* progress = qobject_cast<ProgressBarFrame*>(dialog.content()))
        return progress->headerLabel()->text();
    return QString();
}

bool mainDialogsSameImage(const QPixmap& picture, const QString& resource) {
    const QImage expected = QPixmap(resource).toImage();
    // Two missing pictures would both be null images and compare equal, so the expected one has to
    // have loaded.
    return !expected.isNull() && picture.toImage() == expected;
}

// One row for each builder, shared by the tests below. The button numbers are values of
// QDialogButtonBox::StandardButton.
struct MainDialogCase {
    const char* name;
    // Every builder is called with a parent, but those that take none ignore it.
    std::function<CorvidDialog*(QWidget* parent)> build;
    QString title;
    std::map<int, QString> buttons;
    bool logo;
    // Whether the frame takes the rounded look in the activity service. The two settings frames do
    // not, so they stay rectangular in both modes.
    bool decorated;
    Qt::WindowModality modality;
    // False only for the pairing dialog, which stays a child inside its parent. Its title is
    // therefore not compared, and its position not checked.
    bool window;
    // The button that rejects, and whether pressing it closes the frame.
    int rejectButton;
    // False for the training-computer settings: the rejected signal is sent, but the frame stays
    // open.
    bool rejectCloses;
    // The button that accepts (0: none), and whether it closes the frame.
    int acceptButton;
    // False for the settings, whose accepted signal leaves the frame open, and for the rows that
    // have no accepting button.
    bool acceptCloses;
};

// The table is built anew at each call, so its titles and button texts are looked up in the
// service mode that is set at that moment.
std::vector<MainDialogCase> mainDialogCases() {
    const QString applicationTitle = uiApplicationName() + QStringLiteral(" > ") + uiText(182);
    return {
        {"about", [](QWidget*) { return createAboutDialog(); }, uiText(110), {{4194304, uiText(158)}}, true, true,
         Qt::NonModal, true, 4194304, true, 0, false},
        {"pairing", [](QWidget* parent) { return createPairingDialog(parent, QStringLiteral("4711"), QStringLiteral("A1"));
         }, QString(), {{4194304, uiText(158)}}, false, true, Qt::ApplicationModal, false, 4194304, true, 0, false},
        {"pairing failed", [](QWidget*) { return createPairingFailedDialog(QStringLiteral("A1")); }, uiText(31),
         {{4194304, uiText(163)}}, false, true, Qt::ApplicationModal, true, 4194304, true, 0, false},
        {"sync anyway", [](QWidget* parent) { return createSyncAnywayDialog(true, parent); }, uiText(29),
         {{16384, uiText(160)}, {65536, uiText(161)}}, false, true, Qt::ApplicationModal, true, 65536, true, 16384,
         true},
        {"autosync failed", [](QWidget*) { return createAutosyncFailedDialog(false); }, uiText(36),
         {{4194304, uiText(158)}}, false, true, Qt::ApplicationModal, true, 4194304, true, 0, false},
        {"run service", [](QWidget*) { return createRunServiceDialog(true); }, uiText(0), {{4194304, uiText(159)}},
         false, true, Qt::ApplicationModal, true, 4194304, true, 0, false},
        {"settings", [](QWidget*) { return createSettingsDialog(); }, uiText(102),
         {{2048, uiText(165)}, {2097152, uiText(158)}}, false, false, Qt::ApplicationModal, true, 2097152, true, 2048,
         false},
        {"training-computer settings", [](QWidget*) { return createWristUnitSettingsDialog(); }, applicationTitle,
         {{2097152, uiText(158)}}, true, false, Qt::NonModal, true, 2097152, false, 0, false},
        {"message", [](QWidget* parent) { return Common::createMessageDialog(QStringLiteral("Hello"), parent); },
         uiText(77), {{1024, uiText(163)}}, false, true, Qt::ApplicationModal, true, 0, false, 1024, true},
        {"message with buttons",
         [](QWidget* parent) {
             return createMessageDialogWithButtons(QStringLiteral("Go on?"),
                                                   {{16384, QStringLiteral("Go")}, {4194304, QStringLiteral("Stop")}},
                                                   parent);
         },
         uiText(77), {{16384, QStringLiteral("Go")}, {4194304, QStringLiteral("Stop")}}, false, true,
         Qt::ApplicationModal, true, 4194304, true, 16384, true},
    };
}

} // namespace

TEST(MainDialogs, EachBuilderMakesItsFrameInEitherServiceMode) {
    MainDialogsModeGuard guard;
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent, 10000));
    for (const int mode : {0, 1}) {
        AppSettings::setServiceMode(mode);
        // Called inside the mode loop on purpose: a table made before setServiceMode would hold
        // the texts of the other mode.
        for (const MainDialogCase& c : mainDialogCases()) {
            const std::string where = std::string(c.name) + " in mode " + std::to_string(mode);
            // The pointer ends with each round, before the parent does, so the dialog leaves the
            // parent's child list and is not deleted twice.
            std::unique_ptr<CorvidDialog> dialog(c.build(&parent));
            ASSERT_NE(dialog, nullptr) << where;
            // Builders only prepare the dialog; showing it is left to the caller.
            EXPECT_FALSE(dialog->isVisible()) << where;
            EXPECT_EQ(dialog->isWindow(), c.window) << where;
            if (c.window) {
                EXPECT_EQ(dialog->title(), c.title) << where;
                ASSERT_NE(dialog->header(), nullptr) << where;
            }
            EXPECT_EQ(mainDialogsButtons(*dialog), c.buttons) << where;
            EXPECT_EQ(dialog->logo() != nullptr, c.logo) << where;
            EXPECT_EQ(dialog->windowModality(), c.modality) << where;
            // Only the activity look is rounded, and never the settings frames.
            const bool shaped = mode == 1 && c.decorated;
            // A widget without a shape of its own has an empty mask, so an empty mask means a
            // plain rectangle.
            EXPECT_EQ(!dialog->mask().isEmpty(), shaped) << where;
            EXPECT_EQ(dialog->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblDialogCorner"))).size(),
                      shaped ? 4 : 0)
                << where;
            if (shaped) {
                // Two opposite corner pixels have to be cut off while the middles of the top and
                // bottom edges stay. The last pixel is at width - 1 and height - 1; a mask that is
                // too small or not rounded fails one of these checks.
                EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0))) << where;
                EXPECT_FALSE(dialog->mask().contains(QPoint(dialog->width() - 1, dialog->height() - 1))) << where;
                EXPECT_TRUE(dialog->mask().contains(QPoint(dialog->width() / 2, 0))) << where;
                EXPECT_TRUE(dialog->mask().contains(QPoint(dialog->width() / 2, dialog->height() - 1))) << where;
            }
        }
    }
}

TEST(MainDialogs, ButtonsCloseTheFrameAsTheBuilderAsks) {
    QWidget parent;
    for (const MainDialogCase& c : mainDialogCases()) {
        for (const bool accept : {false, true}) {
            const int id = accept ? c.acceptButton : c.rejectButton;
            // No such button in this row: "message" has none that rejects, and "about" none that
            // accepts.
            if (id == 0)
                continue;
            const std::string where = std::string(c.name) + (accept ? " accepted" : " rejected");
            // Each press gets a dialog of its own, because an earlier press may already have
            // closed it.
            std::unique_ptr<CorvidDialog> dialog(c.build(&parent));
            // The settings frames work once their caller gives them content.
            if (!dialog->content())
                dialog->setContent(new QFrame);
            // Both signals are watched so that a press has to send its own exactly once and the
            // other not at all.
            QSignalSpy accepted(dialog.get(), &CorvidDialog::SIGNAL_accepted);
            QSignalSpy rejected(dialog.get(), &CorvidDialog::SIGNAL_rejected);
            dialog->show();
            auto* button = dialog->bottomRow()->buttonBox()->button(QDialogButtonBox::StandardButton(id));
            ASSERT_NE(button, nullptr) << where;
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(accepted.size(), accept ? 1 : 0) << where;
            EXPECT_EQ(rejected.size(), accept ? 0 : 1) << where;
            // The signal and the closing are separate: "settings" accepted and "training-computer
            // settings" rejected have to send their signal and still be visible afterwards.
            EXPECT_EQ(dialog->isVisible(), !(accept ? c.acceptCloses : c.rejectCloses)) << where;
        }
    }
}

TEST(MainDialogs, TextsNameWhatTheyAreAbout) {
    // The first three numbers come back joined as "3.14.7" in the about text below, so they have
    // to be set before that dialog is built.
    AppSettings::setAppInfo(3, 14, 7, 2020, QStringLiteral("en"), QStringLiteral("GB"), 0, QStringLiteral("Corvid"));

    std::unique_ptr<CorvidDialog> about(createAboutDialog());
    const QString aboutShown = mainDialogsText(*about);
    EXPECT_EQ(aboutShown, aboutText());
    const QString expectedAbout = uiText(111).arg(QStringLiteral("3.14.7")) + QStringLiteral("<br>") +
                                  uiText(112).arg(QStringLiteral("2013")) + QStringLiteral("<br><br>") + uiText(113) +
                                  QStringLiteral("<br>") + serviceLinkHtml() + QStringLiteral("<br>") +
                                  uiText(115).arg(helpUrl()) + QStringLiteral("<br>");
    EXPECT_EQ(aboutShown, expectedAbout);
    EXPECT_TRUE(programBuildDate().endsWith(QStringLiteral("2013")));

    // The session identifier comes first, even when the unit's could be
    // read as a place marker.
    QWidget owner;
    // If the unit were filled in first, its own %0 would become a marker for the session, and the
    // text could end in "0815-B7" instead of "%0-B7".
    std::unique_ptr<CorvidDialog> pairing(createPairingDialog(&owner, QStringLiteral("0815"), QStringLiteral("%0-B7")));
    const QString pairingText = mainDialogsText(*pairing);
    EXPECT_EQ(pairingText, QStringLiteral("Accept connection '0815' on your training computer %0-B7."));
    auto* progress = qobject_cast<ProgressBarFrame*>(pairing->content());
    ASSERT_NE(progress, nullptr);
    // Only the header of the progress frame is used at first. The bar is hidden but already has
    // its range of 0 to 100.
    EXPECT_TRUE(progress->progressBar()->isHidden());
    EXPECT_EQ(progress->progressBar()->minimum(), 0);
    EXPECT_EQ(progress->progressBar()->maximum(), 100);
    EXPECT_EQ(pairing->parentWidget(), &owner);

    std::unique_ptr<CorvidDialog> failed(createPairingFailedDialog(QStringLiteral("A1B2")));
    EXPECT_EQ(mainDialogsText(*failed), uiText(33).arg(QStringLiteral("A1B2")));
    std::unique_ptr<CorvidDialog> anyway(createSyncAnywayDialog(false, nullptr));
    EXPECT_EQ(mainDialogsText(*anyway), uiText(30));
    std::unique_ptr<CorvidDialog> autosync(createAutosyncFailedDialog(true));
    EXPECT_EQ(mainDialogsText(*autosync), uiText(16));
    // The tags have to arrive unchanged: the builder passes the text on without escaping it.
    std::unique_ptr<CorvidDialog> message(Common::createMessageDialog(QStringLiteral("<b>Done</b>"), nullptr));
    EXPECT_EQ(mainDialogsText(*message), QStringLiteral("<b>Done</b>"));

    std::unique_ptr<CorvidDialog> service(createRunServiceDialog(false));
    EXPECT_EQ(mainDialogsText(*service),
              uiText(3) + QStringLiteral("<p style='color: #777;'>") + uiText(23) + QStringLiteral("</p>"));
    // The dialog and its content are held to the same width, so the long second paragraph wraps
    // instead of widening the frame.
    EXPECT_EQ(service->width(), 400);
    EXPECT_EQ(service->content()->width(), 400);

    // The settings frames get their content from the caller.
    std::unique_ptr<CorvidDialog> settings(createSettingsDialog());
    // Null content is the expected state here. Whoever shows these frames has to call setContent
    // first, as the button test does.
    EXPECT_EQ(settings->content(), nullptr);
    std::unique_ptr<CorvidDialog> unit(createWristUnitSettingsDialog());
    EXPECT_EQ(unit->content(), nullptr);
}

TEST(MainDialogs, PlacedOverAVisibleParentElseInTheCorner) {
    QWidget parent;
    parent.setGeometry(150, 120, 500, 360);
    // The hidden pass has to come first, since the parent stays shown once the second pass has
    // shown it.
    for (const bool visible : {false, true}) {
        if (visible) {
            parent.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent, 10000));
        }
        for (const MainDialogCase& c : mainDialogCases()) {
            const std::string where = std::string(c.name) + (visible ? " over a visible parent" : " alone");
            std::unique_ptr<CorvidDialog> dialog(c.build(&parent));
            // A child's position is relative to its parent, so it cannot be compared with that of
            // a top-level window.
            if (!dialog->isWindow())
                continue;
            // Only the builders given a parent place near it.
            const bool usesParent = std::string(c.name) == "sync anyway" || std::string(c.name) == "message" ||
                                    std::string(c.name) == "message with buttons";
            // The probe takes the dialog's size and is placed by the same helper, so the expected
            // position needs no fixed coordinates and holds for any screen. The size has to be set
            // first, as the comparison is only fair between equal sizes.
            QWidget probe;
            probe.resize(dialog->size());
            Tools::placeNearParent(&probe, usesParent ? &parent : nullptr);
            EXPECT_EQ(dialog->pos(), probe.pos()) << where;
        }
    }
}

TEST(MainDialogs, RoundedLookFollowsTheGrowingDialog) {
    MainDialogsModeGuard guard;
    // Set before building, because the about dialog only gets its shape in this mode.
    AppSettings::setServiceMode(1);
    std::unique_ptr<CorvidDialog> dialog(createAboutDialog());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), 10000));
    const QSize before = dialog->size();
    ASSERT_FALSE(dialog->mask().isEmpty());
    // Cutting the corners does not shrink the bounding rectangle, since the straight edges still
    // reach all four sides.
    EXPECT_EQ(dialog->mask().boundingRect(), QRect(QPoint(0, 0), before));

    // A second call adds nothing; growth moves the shape and the borders.
    decorateDialog(dialog.get());
    // The checks follow without running the event loop in between, so the mask and the corner
    // labels have to move during the resize itself.
    dialog->setFixedHeight(before.height() + 80);
    const QList<QLabel*> corners =
        dialog->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblDialogCorner")));
    ASSERT_EQ(corners.size(), 4);
    EXPECT_EQ(dialog->mask().boundingRect(), QRect(QPoint(0, 0), dialog->size()));
    EXPECT_TRUE(dialog->mask().contains(QPoint(dialog->width() / 2, dialog->height() - 1)));
    EXPECT_FALSE(dialog->mask().contains(QPoint(dialog->width() - 1, dialog->height() - 1)));
    const QImage border(QStringLiteral(":/images/dialogback_corner_border.png"));
    // The corners are numbered clockwise from the top left. In a dialog of 300 x 200 with a border
    // picture of 10 x 10, corner 2 would lie at (290, 190).
    const QPoint expected[] = {{0, 0},
                               {dialog->width() - border.width(), 0},
                               {dialog->width() - border.width(), dialog->height() - border.height()},
                               {0, dialog->height() - border.height()}};
    for (int i = 0; i < 4; ++i) {
        QLabel* corner = dialog->findChild<QLabel*>(QStringLiteral("lblDialogCorner%1").arg(i));
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->geometry(), QRect(expected[i], border.size())) << i;
        // One picture serves all four corners: the right-hand ones, 1 and 2, are mirrored
        // sideways, and the lower ones, 2 and 3, upside down. Corner 2 gets both.
        const bool mirroredX = i == 1 || i == 2;
        const bool mirroredY = i == 2 || i == 3;
        // Images of different formats are never equal, and the way through a pixmap may change the
        // format, so the expected picture is converted first.
        EXPECT_EQ(corner->pixmap(Qt::ReturnByValue).toImage(),
                  border.mirrored(mirroredX, mirroredY).convertToFormat(corner->pixmap(Qt::ReturnByValue).toImage().format()))
            << i;
    }
    // A null dialog has to be accepted and ignored; getting past this call is the whole check.
    decorateDialog(nullptr);
}

TEST(MainDialogs, TransferUnitPictureFallsBackByLinkTypeAndSide) {
    // A given path comes first and the link type decides only if that picture does not load. Type
    // 3 with the grommet path gives the grommet, although type 3 alone gives the USB picture; type
    // 2 with a missing path falls back to its own.
    struct Case {
        int linkType;
        const char* path;
        // Matters for link types 1 and 2 only, where 1 picks the right-hand picture. Types 0, 3
        // and 7 end at the same picture, so an unknown type still gets one.
        int side;
        const char* expected;
    } cases[] = {
        {2, "", 1, ":/images/bg_grommet_right.png"},
        {2, "", 0, ":/images/grommet.png"},
        {1, "", 1, ":/images/bg_ferrule_right.png"},
        {1, "", 0, ":/images/bg_ferrule.png"},
        {3, "", 0, ":/images/bg_usb.png"},
        {7, "", 1, ":/images/bg_usb.png"},
        {0, "", 1, ":/images/bg_usb.png"},
        {2, ":/images/missing.png", 0, ":/images/grommet.png"},
        // Lowered before it is tried.
        {3, ":/images/GROMMET.PNG", 0, ":/images/grommet.png"},
        {1, ":/images/Bg_Usb.png", 1, ":/images/bg_usb.png"},
    };
    for (const Case& c : cases) {
        const QPixmap picture = transferUnitImage(c.linkType, QString::fromLatin1(c.path), c.side);
        EXPECT_TRUE(mainDialogsSameImage(picture, QString::fromLatin1(c.expected)))
            << c.linkType << " '" << c.path << "' side " << c.side;
    }
}
