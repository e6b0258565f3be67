// The page base, the welcome page and the pages that ask for a transfer
// unit and for the training computer: layout, picture choice and the
// pictures' edges, the requests that reach the wizard, and the decisions
// the activate page takes.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/transferunitimage.h"
#include "corvid/ui/wizard/activatetrainingcomputerpage.h"
#include "corvid/ui/wizard/connectdatatransferunitpage.h"
#include "corvid/ui/wizard/tests/wizardkit.h"
#include "corvid/ui/wizard/welcomepage.h"

#include "liborvo/monitor/description.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace WizardKit;

// Compared premultiplied, the form a pixmap holds: a picture with partly
// clear pixels does not come back from a pixmap bit for bit otherwise.
QImage pagesImage(const QString& path) {
    // QImage does not fail loudly on a path it cannot read: the image is null and stays null
    // through the conversion. Where a missing picture has to be noticed, the caller checks for
    // null itself, as PicturesEndWithoutASeamOrABox does.
    return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Qt::ReturnByValue picks the overload that returns a QPixmap rather than a pointer, so a label
// without a picture gives a null image here and not a null pointer.
QImage pagesShown(const WizardPage& page) {
    return page.pictureLabel()->pixmap(Qt::ReturnByValue).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}

// Every request a page makes, in order, as text.
QStringList* pagesRecord(WizardPage* page, QStringList* calls) {
    // The lambda keeps the bare pointer, so the list has to be alive whenever the page emits. The
    // page is also the context object, which ends the connection when the page is destroyed.
    QObject::connect(page, &WizardPage::SIGNAL_nextPage, page, [calls] { *calls << QStringLiteral("next"); });
    return calls;
}

} // namespace

// The page lays itself out while it is built, from the size the wizard has at that moment; nothing
// is shown here. With the wizard at 598 x 387 and a top of 51, the picture area is 598 x 336. The
// content starts 190 pixels in, ends at the same right edge, 408 wide, and is two pixels lower in
// height, at 334.
TEST(WizardPageBase, AreasFollowTheWizardSizeAndTop) {
    RecordingWizard wizard;
    // The second argument is the link type and the third the height to leave free at the top of
    // the wizard.
    WizardPage page(&wizard, 0, kWizardTop);
    EXPECT_EQ(page.pictureLabel()->geometry(), QRect(0, 0, 598, 387 - 51));
    EXPECT_EQ(page.contentArea()->geometry(), QRect(190, 0, 598 - 190, 387 - 51 - 2));
    EXPECT_EQ(page.gridLayout()->objectName(), QStringLiteral("gridLayout"));
    EXPECT_EQ(page.gridLayout()->contentsMargins(), QMargins(5, 20, 5, 2));
    EXPECT_EQ(page.gridLayout()->alignment(), Qt::AlignLeft | Qt::AlignTop);

    struct Case {
        QLabel* label;
        int row;
        int pixels;
    };
    for (const Case& c : {Case{page.headerLabel(), 0, 16}, Case{page.textLabel(), 1, 11}}) {
        // getItemPosition leaves its outputs alone when the index is not in the layout. Starting
        // at -1 makes a label that was never added fail the check, where a start at 0 would let
        // the header pass.
        int row = -1, column = -1, rows = 0, columns = 0;
        page.gridLayout()->getItemPosition(page.gridLayout()->indexOf(c.label), &row, &column, &rows, &columns);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, 0);
        EXPECT_TRUE(c.label->wordWrap());
        EXPECT_EQ(c.label->contentsMargins(), QMargins(5, 0, 0, 0));
        EXPECT_EQ(c.label->font().pixelSize(), c.pixels);
        EXPECT_EQ(c.label->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    }
}

// No connect is made in this test: the page ties its request signals to the wizard's slots while
// it is built. The recorder writes enums and flags as numbers, so "enable 1 0" is NextButton with
// false, "show 0 1" is BackButton with true, and "focus 4" is CancelButton.
TEST(WizardPageBase, RequestsReachTheWizardsSlotsByName) {
    RecordingWizard wizard;
    WizardPage page(&wizard, 0, kWizardTop);
    emit page.SIGNAL_wizCommand(Corvid::CMD_OPEN_UPDATE);
    emit page.SIGNAL_enableButton(QWizard::NextButton, false);
    emit page.SIGNAL_showButton(QWizard::BackButton, true);
    emit page.SIGNAL_focusButton(QWizard::CancelButton);
    emit page.SIGNAL_stopAndRemoveSyncProcess(QStringLiteral("A1"));
    EXPECT_EQ(wizard.calls, QStringList({QStringLiteral("command 2"), QStringLiteral("enable 1 0"),
                                         QStringLiteral("show 0 1"), QStringLiteral("focus 4"),
                                         QStringLiteral("stop A1")}));
}

TEST(WizardPageBase, NextPageMovesAPlainWizardAndMissingSlotsStayQuiet) {
    // A message handler is a plain function pointer, so the lambda below cannot capture a local
    // list. The list is static for that reason, and cleared because it would otherwise keep its
    // lines when the test is repeated in one process.
    static QStringList warnings;
    warnings.clear();
    // Installed before the pages are built, since Qt warns about a slot it cannot find by name at
    // the moment of connecting, not when the signal is emitted.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Debug output is let through without a trace; everything else, plain information
            // included, counts as noise and fails the test.
            if (type != QtDebugMsg)
                warnings << text;
        });
    // A bare QWizard has none of the slots that RecordingWizard offers, so the page has to cope
    // with their absence. Only its own next() is there to be reached.
    QWizard wizard;
    wizard.resize(kWizardWidth, kWizardHeight);
    auto* first = new WizardPage(&wizard, 0, kWizardTop);
    auto* second = new WizardPage(&wizard, 0, kWizardTop);
    wizard.setPage(0, first);
    wizard.setPage(1, second);
    wizard.restart();
    emit first->SIGNAL_nextPage();
    // The old handler goes back before the first check, so that messages from the checks and from
    // the wizard's destruction take the usual way.
    qInstallMessageHandler(previous);
    EXPECT_EQ(wizard.currentId(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Only the page on screen holds its picture: a page the wizard left, or has
// not shown yet, gets the picture it was given once it is shown, however
// often that picture changed meanwhile; while the window is closed, not even
// the current page holds one.
TEST(WizardPageBase, OnlyTheShownPageHoldsItsPicture) {
    QWizard wizard;
    wizard.resize(kWizardWidth, kWizardHeight);
    wizard.show();
    auto* first = new WizardPage(&wizard, 2, kWizardTop);
    auto* second = new WizardPage(&wizard, 2, kWizardTop);
    wizard.setPage(0, first);
    wizard.setPage(1, second);
    // Without a model page 0 takes the Heron backdrop, while page 4 takes the pairing picture of
    // its model. Both paths are settled now, but the wizard has not been started, so neither label
    // holds a pixmap yet.
    first->setPicture(0, QString());
    second->setPicture(4, QStringLiteral("Heron"), true);
    const auto holds = [](const WizardPage* page) {
        return !page->pictureLabel()->pixmap(Qt::ReturnByValue).isNull();
    };
    EXPECT_FALSE(holds(first));
    EXPECT_FALSE(holds(second));
    wizard.restart();
    ASSERT_EQ(wizard.currentId(), 0);
    EXPECT_EQ(pagesShown(*first), pagesImage(QStringLiteral(":/images/bg_heron.png")));
    EXPECT_FALSE(holds(second));
    // A picture given to the hidden page while it waits.
    second->setPicture(4, QStringLiteral("Finch"), false);
    // shownPicture() tells which path was chosen, whether or not the label holds the pixmap. That
    // is why it already names the Finch picture while the next check finds the label empty.
    EXPECT_EQ(second->shownPicture(), QStringLiteral(":/images/pairing_finch.png"));
    EXPECT_FALSE(holds(second));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), 1);
    EXPECT_FALSE(holds(first));
    EXPECT_EQ(pagesShown(*second), pagesImage(QStringLiteral(":/images/pairing_finch.png")));
    EXPECT_EQ(second->pictureLabel()->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    // A picture given to the shown page shows at once.
    second->setPicture(4, QStringLiteral("Heron"), true);
    EXPECT_EQ(pagesShown(*second), pagesImage(QStringLiteral(":/images/pairing_heron.png")));
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 0);
    // Nobody calls setPicture on the first page again: it has kept the path and loads the picture
    // anew when it is shown.
    EXPECT_EQ(pagesShown(*first), pagesImage(QStringLiteral(":/images/bg_heron.png")));
    EXPECT_FALSE(holds(second));
    EXPECT_EQ(second->shownPicture(), QStringLiteral(":/images/pairing_heron.png"));

    // The window closed at the end of a run: the wizard starts over while
    // hidden, and its first page waits for the window to come back.
    wizard.next();
    ASSERT_EQ(wizard.currentId(), 1);
    wizard.hide();
    EXPECT_FALSE(holds(second));
    // Restarting changes the current page to 0 but makes nothing visible, so being the current
    // page is not enough to hold a picture.
    wizard.restart();
    ASSERT_EQ(wizard.currentId(), 0);
    EXPECT_FALSE(holds(first));
    EXPECT_FALSE(holds(second));
    first->setPicture(0, QString());
    EXPECT_FALSE(holds(first));
    wizard.show();
    EXPECT_EQ(pagesShown(*first), pagesImage(QStringLiteral(":/images/bg_heron.png")));
    EXPECT_FALSE(holds(second));
}

// Each row is checked twice: first the path that picturePath works out from its arguments alone,
// then what a real page shows after the fall-back. The two differ where the path is empty or names
// no existing picture; the link type then picks a picture of the transfer unit. Row {3, "", 2, 0,
// true} has no path at all and ends at bg_grommet_right.png, and the same row with right set to
// false ends at grommet.png.
TEST(WizardPageBase, PictureByPageModelLinkAndService) {
    struct Case {
        int page;
        const char* model;
        int link;
        int mode;
        bool right;
        const char* path;  // before the fall-back
        const char* shown;
    };
    // The service counts on some pages and not on others: in mode 1 page 1 keeps the Heron
    // backdrop for a Heron, while page 5 drops the model and shows edu_bg_ibis.png. Page 2 shows
    // activate.png for link 2 in mode 0, but bg_ferrule_right.png for link 1, and for link 2 in
    // mode 1.
    const Case cases[] = {
        {3, "Orvo Heron", 2, 0, false, ":/images/bg_heron.png", ":/images/bg_heron.png"},
        {5, "HERON", 1, 0, false, ":/images/bg_heron.png", ":/images/bg_heron.png"},
        // The removal is case-sensitive: no such picture, the unit instead.
        {6, "orvo Heron", 1, 0, false, ":/images/bg_orvo heron.png", ":/images/bg_ferrule.png"},
        {3, "", 2, 0, false, "", ":/images/grommet.png"},
        {3, "", 2, 0, true, "", ":/images/bg_grommet_right.png"},
        // A model without pictures of its own (none the program knows).
        {6, "Kestrel", 0, 0, true, ":/images/bg_kestrel.png", ":/images/bg_usb.png"},
        // Every model the program knows has its backdrop: no dock picture
        // in the page's corner under the step list.
        {6, "Finch", 2, 0, false, ":/images/bg_finch.png", ":/images/bg_finch.png"},
        {5, "Orvo Finch", 2, 0, false, ":/images/bg_finch.png", ":/images/bg_finch.png"},
        {0, "", 2, 0, false, ":/images/bg_heron.png", ":/images/bg_heron.png"},
        {0, "", 2, 1, false, ":/images/edu_bg_education.png", ":/images/edu_bg_education.png"},
        {2, "", 1, 0, true, ":/images/bg_ferrule_right.png", ":/images/bg_ferrule_right.png"},
        {2, "", 2, 1, true, ":/images/bg_ferrule_right.png", ":/images/bg_ferrule_right.png"},
        {2, "", 2, 0, true, ":/images/activate.png", ":/images/activate.png"},
        {4, "", 2, 0, true, ":/images/pairing.png", ":/images/pairing.png"},
        {4, "Orvo Kestrel", 2, 0, true, ":/images/pairing_kestrel.png", ":/images/bg_grommet_right.png"},
        {4, "Orvo Heron", 2, 0, true, ":/images/pairing_heron.png", ":/images/pairing_heron.png"},
        {4, "Finch", 2, 0, false, ":/images/pairing_finch.png", ":/images/pairing_finch.png"},
        {1, "Heron", 1, 1, true, ":/images/bg_heron.png", ":/images/bg_heron.png"},
        {1, "", 1, 1, true, "", ":/images/bg_ferrule_right.png"},
        {5, "Heron", 1, 1, false, ":/images/edu_bg_ibis.png", ":/images/edu_bg_ibis.png"},
        {6, "", 3, 1, false, ":/images/edu_bg_ibis.png", ":/images/edu_bg_ibis.png"},
    };
    // Pages on screen: only those hold their pictures.
    RecordingWizard wizard;
    // A child widget is visible only when its window is, so page.show() below would not be enough
    // by itself to make a page load its picture.
    wizard.show();
    for (const Case& c : cases) {
        const QString label = QStringLiteral("page %0 model '%1' link %2 mode %3")
                                  .arg(c.page)
                                  .arg(QString::fromUtf8(c.model))
                                  .arg(c.link)
                                  .arg(c.mode);
        EXPECT_EQ(WizardPage::picturePath(c.page, QString::fromUtf8(c.model), c.link, c.mode),
                  QString::fromUtf8(c.path))
            << label.toStdString();
        // setPicture has no argument for the service and follows the global setting, unlike
        // picturePath above. The guard sets it for this row and puts 0 back at the end of the
        // turn, before the next row starts.
        ServiceMode mode(c.mode);
        // A new page for each row, because the link type is given at construction and no picture
        // may linger from the row before.
        WizardPage page(&wizard, c.link, kWizardTop);
        page.show();
        page.setPicture(c.page, QString::fromUtf8(c.model), c.right);
        EXPECT_EQ(page.shownPicture(), QString::fromUtf8(c.shown)) << label.toStdString();
        EXPECT_EQ(pagesShown(page), pagesImage(QString::fromUtf8(c.shown))) << label.toStdString();
        EXPECT_EQ(page.pictureLabel()->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    }
}

// Every picture a page can show, for every model, unit and service: a
// backdrop (as wide as the content) fades out to clear before its top,
// left and right edges, so that it ends without a seam wherever the page
// places it and however wide the page is; a smaller picture is a drawing
// on a clear ground, not a box (its corners are clear).
TEST(WizardPageBase, PicturesEndWithoutASeamOrABox) {
    const QStringList models = {"", "Heron", "Finch", "Egret", "Plover", "Avocet", "Linnet",
                                "Siskin", "Pipit", "Wren", "Dunlin", "Robin", "Ibis"};
    // The loops ask for 7 pages x 13 models x 4 links x 2 services x 2 sides, 1456 combinations.
    // Many end at the same file, and the set leaves each path to be scanned once.
    QSet<QString> shown;
    for (int pageId = 0; pageId <= 6; ++pageId) {
        for (const QString& model : models) {
            for (int link = 0; link <= 3; ++link) {
                for (int mode = 0; mode <= 1; ++mode) {
                    for (int side = 0; side <= 1; ++side)
                        shown.insert(transferUnitImagePath(link, WizardPage::picturePath(pageId, model, link, mode), side));
                }
            }
        }
    }
    // With the welcome page's two choices.
    shown << ":/images/synchronize_hrm_cmrk.png" << ":/images/synchronize_hrm_stridewell.png"
          << ":/images/heart_rate_monitor.png";
    // These two stand for the two ways into the set: bg_usb.png comes in through the fall-back for
    // link 0, pairing_finch.png straight from a model. Were the set empty, the loop below would
    // pass without looking at a single picture.
    EXPECT_TRUE(shown.contains(QStringLiteral(":/images/bg_usb.png")));
    EXPECT_TRUE(shown.contains(QStringLiteral(":/images/pairing_finch.png")));
    for (const QString& path : shown) {
        SCOPED_TRACE(path.toStdString());
        const QImage image = pagesImage(path);
        // Without this a picture missing from the resources would have a width of 0 and be judged
        // as a small drawing.
        ASSERT_FALSE(image.isNull());
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        // From 300 pixels of width a picture is treated as a backdrop and its edges are scanned; a
        // narrower one is treated as a drawing and only its corners are.
        if (image.width() >= 300) {
            for (int x = 0; x <= right; ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, 0)), 0) << x;
            // The bottom edge is left out on purpose of the rule, apart from its two end pixels: a
            // backdrop is tinted there, as the check after this loop demands.
            for (int y = 0; y <= bottom; ++y) {
                ASSERT_EQ(qAlpha(image.pixel(0, y)), 0) << y;
                ASSERT_EQ(qAlpha(image.pixel(right, y)), 0) << y;
            }
            // Not clear all over: the tint is there, and strongest low.
            EXPECT_GT(qAlpha(image.pixel(image.width() / 2, bottom)), 128);
        } else {
            for (const QPoint& corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
            // Something is drawn on it.
            bool drawn = false;
            // One fully opaque pixel is enough, and both loops stop at the first. A picture that
            // is faint throughout, with no pixel at 255, fails.
            for (int y = 0; y <= bottom && !drawn; ++y) {
                for (int x = 0; x <= right && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) == 255;
            }
            EXPECT_TRUE(drawn);
        }
    }
}

TEST(WelcomePageTest, TrainingServiceOffersSyncAndSettings) {
    ServiceMode mode(0);
    RecordingWizard wizard;
    WelcomePage page(&wizard, 0, kWizardTop);
    // The page is not added to the wizard, so nobody else would call this. It is what builds the
    // buttons, which have to exist before the checks below.
    page.initializePage();
    EXPECT_EQ(page.headerLabel()->text(), uiText(79));
    EXPECT_TRUE(page.headerLabel()->styleSheet().contains(QStringLiteral("color: rgb(170, 0, 0);")));
    EXPECT_EQ(page.textLabel()->text(),
              QStringLiteral("<p>") +
                  uiText(80).replace(QStringLiteral("%0"), AppSettings::loginToUrl().host()) +
                  QStringLiteral("</p>"));
    // With an empty host the comparison above would still hold, as both sides would drop the
    // placeholder in the same way. This makes sure that a real name was put in.
    EXPECT_FALSE(AppSettings::loginToUrl().host().isEmpty());
    EXPECT_EQ(page.shownPicture(), QStringLiteral(":/images/bg_heron.png"));

    ASSERT_NE(page.syncButton(), nullptr);
    ASSERT_NE(page.settingsButton(), nullptr);
    struct Case {
        QToolButton* button;
        QString caption;
        int column;
        QString picture;
    };
    // Both buttons stand in row 2, side by side, one column each: synchronizing at the left,
    // settings at the right.
    for (const Case& c : {Case{page.syncButton(), uiText(177), 0, ":/images/synchronize_hrm_cmrk.png"},
                          Case{page.settingsButton(), uiText(182), 1, ":/images/heart_rate_monitor.png"}}) {
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(c.button->iconSize().height(), 120);
        // Drawn at the size shown: not a small picture blown up soft.
        EXPECT_EQ(QPixmap(c.picture).size(), c.button->iconSize());
        int row = -1, column = -1, rows = 0, columns = 0;
        page.gridLayout()->getItemPosition(page.gridLayout()->indexOf(c.button), &row, &column, &rows, &columns);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(columns, 1);
    }
    EXPECT_EQ(page.syncButton()->maximumWidth(), 200);
    // The two pictures are of one size, so that the captions under them
    // stand at one height, and neither is wider than its button.
    EXPECT_EQ(page.syncButton()->iconSize(), page.settingsButton()->iconSize());
    EXPECT_LE(page.syncButton()->iconSize().width(), page.syncButton()->maximumWidth());
    QLabel* note = qobject_cast<QLabel*>(page.gridLayout()->itemAtPosition(3, 0)->widget());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), uiText(52));
    EXPECT_EQ(note->styleSheet(), QStringLiteral("color: #999;"));

    // Entering again builds nothing twice.
    page.initializePage();
    EXPECT_EQ(page.contentArea()->findChildren<QToolButton*>().size(), 2);
    // The three labels are the header, the text and the note; a second note on entering again
    // would make four.
    EXPECT_EQ(page.contentArea()->findChildren<QLabel*>().size(), 3);
}

// The service, not the link type, decides what is offered: in mode 1 the page has no settings
// button, its sync picture is 140 pixels high instead of 120, and the backdrop is the one for
// education.
TEST(WelcomePageTest, ActivityServiceOffersOnlySyncAcrossTheRow) {
    ServiceMode mode(1);
    RecordingWizard wizard;
    WelcomePage page(&wizard, 1, kWizardTop);
    page.initializePage();
    ASSERT_NE(page.syncButton(), nullptr);
    EXPECT_EQ(page.settingsButton(), nullptr);
    EXPECT_EQ(page.contentArea()->findChildren<QToolButton*>().size(), 1);
    EXPECT_EQ(page.syncButton()->iconSize().height(), 140);
    EXPECT_EQ(QPixmap(QStringLiteral(":/images/synchronize_hrm_stridewell.png")).size(), page.syncButton()->iconSize());
    EXPECT_LE(page.syncButton()->iconSize().width(), page.syncButton()->maximumWidth());
    EXPECT_EQ(page.shownPicture(), QStringLiteral(":/images/edu_bg_education.png"));
    // Spanning every column: the one button may not leave an empty
    // column beside it.
    page.gridLayout()->addWidget(new QLabel(page.contentArea()), 4, 3);
    int row = -1, column = -1, rows = 0, columns = 0;
    page.gridLayout()->getItemPosition(page.gridLayout()->indexOf(page.syncButton()), &row, &column, &rows, &columns);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(columns, page.gridLayout()->columnCount());
}

TEST(WelcomePageTest, AChoiceIsStoredBeforeTheWizardMovesOn) {
    struct Case {
        bool settings;
        Corvid::CVSelectedAction::Selection selection;
    };
    for (const Case& c : {Case{false, Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE},
                          Case{true, Corvid::CVSelectedAction::SELECTED_TC_SETTINGS}}) {
        ServiceMode mode(0);
        RecordingWizard wizard;
        auto* welcome = new WelcomePage(&wizard, 0, kWizardTop);
        wizard.setPage(Corvid::PAGE_WELCOME, welcome);
        // With link type 0 this page is not complete and does not ask to move on, so the wizard is
        // still on page 1 when the test looks.
        wizard.setPage(Corvid::PAGE_CONNECT_DTU, new ConnectDataTransferUnitPage(&wizard, 0, kWizardTop));
        // Both signals write into this one list, which is what makes their order visible. The
        // selection entry also notes the current page: 0 proves that the choice went out before
        // the wizard moved.
        QStringList order;
        QObject::connect(welcome, &WelcomePage::SIGNAL_setWelcomeSelection, welcome,
                         [&order, &wizard](Corvid::CVSelectedAction::Selection selection) {
                             order << QStringLiteral("selection %0 on page %1").arg(selection).arg(wizard.currentId());
                         });
        pagesRecord(welcome, &order);
        // Entering the welcome page runs its initializePage(), which creates the buttons clicked
        // below.
        wizard.restart();
        ASSERT_EQ(wizard.currentId(), 0);
        QTest::mouseClick(c.settings ? welcome->settingsButton() : welcome->syncButton(), Qt::LeftButton);
        EXPECT_EQ(order, QStringList({QStringLiteral("selection %0 on page 0").arg(c.selection),
                                      QStringLiteral("next")}));
        EXPECT_EQ(wizard.currentId(), 1);
    }
}

// Texts, picture and picture position are in place straight after construction, without
// initializePage(). The picture is moved to (200, 60), unlike the base page, which leaves it at
// the origin. The next page is 2 even though this wizard has no such page.
TEST(ConnectDataTransferUnitPageTest, TextsAndPicture) {
    RecordingWizard wizard;
    ConnectDataTransferUnitPage page(&wizard, 2, kWizardTop);
    EXPECT_EQ(page.headerLabel()->text(), uiText(34));
    EXPECT_EQ(page.textLabel()->text(), QStringLiteral("<p>") + uiText(35) + QStringLiteral("</p>"));
    EXPECT_EQ(page.shownPicture(), QStringLiteral(":/images/bg_grommet_right.png"));
    EXPECT_EQ(page.pictureLabel()->pos(), QPoint(200, 60));
    EXPECT_EQ(page.nextId(), 2);
}

// The request to move on is tied to the question whether the page is complete, which QWizard may
// ask at any time. The page therefore has to remember that it asked already, and forget it when it
// is entered again.
TEST(ConnectDataTransferUnitPageTest, MovesOnOncePerVisitWhenAUnitIsThere) {
    RecordingWizard wizard;
    auto* connect = new ConnectDataTransferUnitPage(&wizard, 0, kWizardTop);
    auto* next = new WizardPage(&wizard, 0, kWizardTop);
    wizard.setPage(1, connect);
    wizard.setPage(2, next);
    QStringList calls;
    pagesRecord(connect, &calls);
    // No start page is set, so QWizard begins with the lowest number it knows, here 1. No unit is
    // present yet, and the page has to wait.
    wizard.restart();
    ASSERT_EQ(wizard.currentId(), 1);
    EXPECT_FALSE(connect->isComplete());
    EXPECT_TRUE(calls.isEmpty());

    // A unit comes while the page is shown; QWizard asks again and again.
    connect->setLinkType(1);
    EXPECT_TRUE(connect->isComplete());
    EXPECT_EQ(wizard.currentId(), 2);
    // Asked after it was left, the page still answers yes, but the count below shows that it sends
    // no second request.
    EXPECT_TRUE(connect->isComplete());
    EXPECT_EQ(calls.size(), 1);

    // Shown again with the unit present: it moves on by itself.
    wizard.restart();
    EXPECT_EQ(wizard.currentId(), 2);
    EXPECT_EQ(calls.size(), 2);
}

namespace {

using Orvo::Monitor::Description;

// A fixed description of a unit in range, so that runs do not differ. The activate page is tested
// only on whether such a unit is there, not on these values.
Description pagesDescription() {
    return Description(Description::Schema{}, std::u16string(u"Heron"), std::vector<unsigned char>{0, 26, 255, 3}, 1,
                       u"A1", Orvo::Limit<unsigned int>(0, 8), {}, u"",
                       Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
}

// What the activate page asked for, in order.
struct ActivateRecord {
    QStringList calls;
    // The lambdas hold the address of this record, so it may not be moved or copied once it
    // watches a page, and has to exist for as long as the page may emit. The three signals share
    // one list, which keeps their order.
    void watch(ActivateTrainingComputerPage* page) {
        QObject::connect(page, &WizardPage::SIGNAL_nextPage, page, [this] { calls << QStringLiteral("next"); });
        QObject::connect(page, &ActivateTrainingComputerPage::SIGNAL_addAndRunNewCorvidProcess, page,
                         [this](HRMLocal* hrm) { calls << QStringLiteral("run ") + hrm->identifier(); });
        QObject::connect(page, &ActivateTrainingComputerPage::SIGNAL_showWristUnitSettings, page,
                         [this](HRMLocal* hrm) { calls << QStringLiteral("settings ") + hrm->identifier(); });
    }
};

} // namespace

// The text depends on the link type alone, so both models may be null here. Header, picture and
// picture position are set for every link type in the table.
TEST(ActivateTrainingComputerPageTest, TextsByLinkType) {
    struct Case {
        int link;
        QString text;
    };
    const QString host = AppSettings::loginToUrl().host();
    const Case cases[] = {
        {2, QStringLiteral("<p>") + uiText(85) + QStringLiteral("</p><p>") + uiText(94) + QStringLiteral("</p>")},
        {1, QStringLiteral("<p>") + uiText(82) + QStringLiteral("</p>")},
        {3, QStringLiteral("<p>") + uiText(80).replace(QStringLiteral("%0"), host) + uiText(86) + QStringLiteral("</p>")},
        {0, QStringLiteral("before")},
    };
    RecordingWizard wizard;
    for (const Case& c : cases) {
        ActivateTrainingComputerPage page(&wizard, c.link, kWizardTop, nullptr, nullptr);
        // A marker to tell an untouched text from a new one: for link 0 initializePage() has to
        // leave the text as it was.
        page.textLabel()->setText(QStringLiteral("before"));
        page.initializePage();
        EXPECT_EQ(page.headerLabel()->text(), uiText(87)) << c.link;
        EXPECT_EQ(page.textLabel()->text(), c.text) << c.link;
        EXPECT_EQ(page.pictureLabel()->pos(), QPoint(240, 0)) << c.link;
        EXPECT_EQ(page.shownPicture(), c.link == 1 ? QStringLiteral(":/images/bg_ferrule_right.png")
                                                   : QStringLiteral(":/images/activate.png"))
            << c.link;
    }
}

// A unit counts only if it fits the link. Link 2 is content with a unit in range or a connected
// Grommet unit, link 1 needs a Ferrule unit and link 3 a Tethra unit, both connected and online.
// What is asked for depends on the action too: over link 3 action 1 gives "run T1" and action 2
// gives "settings T1".
TEST(ActivateTrainingComputerPageTest, DecisionByLinkActionAndUnits) {
    struct Case {
        int link;
        int action;
        bool available;        // a unit in range
        const char* unit;      // the connected unit: "", "ferrule", "grommet", "tethra"
        bool online;
        int mode;
        bool complete;
        const char* call;      // "" for none
        int nextId;
    };
    // The next page does not wait for a unit: link 2 without one is incomplete and still names
    // page 3. The service and the action can change it. Link 2 with a unit in range leads to 3 in
    // mode 0 and to 0 in mode 1; link 1 leads to 5 for action 1 and to 0 for action 2.
    const Case cases[] = {
        {0, 1, false, "", true, 0, false, "", 0},
        {2, 1, true, "", true, 0, true, "next", 3},
        {2, 1, true, "", true, 1, true, "next", 0},
        {2, 1, false, "", true, 0, false, "", 3},
        {2, 1, false, "grommet", true, 0, true, "next", 3},
        {0, 1, false, "grommet", true, 0, true, "next", 0},
        {1, 1, true, "", true, 0, false, "", 5},
        {1, 1, false, "ferrule", true, 0, true, "run F1", 5},
        {1, 2, false, "ferrule", true, 0, true, "run F1", 0},
        {1, 1, false, "ferrule", false, 0, false, "", 5},
        {1, 1, false, "grommet", true, 0, false, "", 5},
        {3, 1, false, "tethra", true, 0, true, "run T1", 5},
        {3, 2, false, "tethra", true, 0, true, "settings T1", 5},
        {3, 2, false, "tethra", false, 0, false, "", 5},
        {3, 2, false, "ferrule", true, 0, false, "", 5},
    };
    for (const Case& c : cases) {
        const std::string label = "link " + std::to_string(c.link) + " action " + std::to_string(c.action) +
                                  " unit '" + c.unit + "' online " + std::to_string(c.online) + " mode " +
                                  std::to_string(c.mode);
        ServiceMode mode(c.mode);
        DescriptionModel available;
        ConnectionModel connected;
        Description description = pagesDescription();
        if (c.available)
            available.SLOT_appeared(&description);
        std::unique_ptr<Unit> unit;
        // Held as a std::string so that == compares the text and not two pointers.
        const std::string kind = c.unit;
        if (kind == "ferrule")
            unit = makeUnit(u"F1", u"Heron");
        else if (kind == "grommet")
            unit = makeUnit(u"G1", u"Heron", {0, 26, 255, 3});
        else if (kind == "tethra")
            unit = makeUnit(u"T1", u"Plover");
        if (unit) {
            // Set before the unit is handed to the model and before the page exists, so the page
            // finds the final state and needs no signal about a change.
            unit->hrm->setOnline(c.online);
            connected.SLOT_connected(unit->hrm.data());
        }
        RecordingWizard wizard;
        ActivateTrainingComputerPage page(&wizard, c.link, kWizardTop, &available, &connected);
        page.setSelectedAction(c.action);
        ActivateRecord record;
        record.watch(&page);
        // The question is what makes the page act: after watch() nothing else is called that could
        // emit, so the record has to be read after this line and not before.
        EXPECT_EQ(page.isComplete(), c.complete) << label;
        EXPECT_EQ(record.calls, *c.call ? QStringList({QString::fromUtf8(c.call)}) : QStringList()) << label;
        EXPECT_EQ(page.nextId(), c.nextId) << label;
        // The unit is declared after the model and is therefore destroyed first. It leaves the
        // model while its handle still exists.
        if (unit)
            connected.SLOT_disconnected(unit->hrm.data());
    }
}

TEST(ActivateTrainingComputerPageTest, RepeatedQuestionsAddOneProcessPerVisit) {
    ServiceMode mode(0);
    DescriptionModel available;
    ConnectionModel connected;
    std::unique_ptr<Unit> unit = makeUnit(u"F1", u"Heron");
    connected.SLOT_connected(unit->hrm.data());
    RecordingWizard wizard;
    // A plain page in front, so that the activate page is entered through next(), as in a real
    // run, and can be left and entered again later.
    auto* welcome = new WizardPage(&wizard, 1, kWizardTop);
    auto* activate = new ActivateTrainingComputerPage(&wizard, 1, kWizardTop, &available, &connected);
    activate->setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    wizard.setPage(Corvid::PAGE_WELCOME, welcome);
    wizard.setPage(Corvid::PAGE_ACTIVATE, activate);
    wizard.setPage(Corvid::PAGE_AUTHORIZATION, new WizardPage(&wizard, 1, kWizardTop));
    ActivateRecord record;
    record.watch(activate);
    wizard.restart();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), Corvid::PAGE_ACTIVATE);
    // QWizard asks whenever it updates its buttons; the page is asked by
    // hand as well.
    for (int i = 0; i < 5; ++i) {
        // QWizard listens to this signal and asks isComplete() itself, so each turn puts the
        // question at least twice. Ten questions and more, together with those on entering, may
        // lead to one process only.
        emit activate->completeChanged();
        EXPECT_TRUE(activate->isComplete());
    }
    EXPECT_EQ(record.calls, QStringList({QStringLiteral("run F1")}));

    // Another transfer unit while the page stays: a new decision.
    std::unique_ptr<Unit> tethra = makeUnit(u"T1", u"Plover");
    // The Ferrule unit stays connected as well. With both in the model it is the link type that
    // has to pick the right one: 3 takes T1, and the later change back to 1 takes F1 again.
    connected.SLOT_connected(tethra->hrm.data());
    activate->setLinkType(3);
    // Called by hand because the wizard stays on the page and does not enter it anew.
    activate->initializePage();
    EXPECT_TRUE(activate->isComplete());
    EXPECT_TRUE(activate->isComplete());
    EXPECT_EQ(record.calls, QStringList({QStringLiteral("run F1"), QStringLiteral("run T1")}));

    // A later visit decides again, once.
    activate->setLinkType(1);
    wizard.restart();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), Corvid::PAGE_ACTIVATE);
    emit activate->completeChanged();
    // The third entry repeats the first: the memory of having decided lasts for one visit, not for
    // the life of the page or of the unit.
    EXPECT_EQ(record.calls,
              QStringList({QStringLiteral("run F1"), QStringLiteral("run T1"), QStringLiteral("run F1")}));
    // Both units leave the model while their handles are alive, since they are destroyed before it
    // at the end of the test.
    connected.SLOT_disconnected(tethra->hrm.data());
    connected.SLOT_disconnected(unit->hrm.data());
}
