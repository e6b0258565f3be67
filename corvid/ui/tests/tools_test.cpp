// Placement, fonts, header pieces, style sheets and the device table view.
#include "corvid/ground/appsettings.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/tools.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shows a top-level window at a place and waits until it is visible.
std::unique_ptr<QWidget> toolsShownReference(const QRect& geometry) {
    auto reference = std::make_unique<QWidget>();
    reference->setGeometry(geometry);
    reference->show();
    // A timeout only records a failure and the window is still returned; ASSERT_TRUE would not
    // compile here, because it returns without a value. The caller owns the window and must keep
    // it alive while it serves as a reference.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(reference.get(), 10000));
    return reference;
}

// Restores the training-service mode whatever a test leaves behind.
struct ToolsServiceModeGuard {
    // Running in the destructor, the reset also happens when a failed ASSERT leaves the test
    // early, so later tests do not inherit the mode.
    ~ToolsServiceModeGuard() { AppSettings::setServiceMode(0); }
};

} // namespace

TEST(ToolsPlacement, CornersAndCentreFollowTheScreenAndAVisibleReference) {
    // The offscreen screen is 800 x 600.
    struct Case {
        // Types 0 to 3 are the corners clockwise from the top right; 4 and 7 centre. Type 1
        // without a reference gives x = 800 - 300 - 20 = 480 and y = 600 - 200 - 50 = 350. Type 4
        // over the reference gives x = 100 + 300 - 150 = 250 and y = 100 + 200 - 100 + 20 = 220.
        unsigned type;
        bool withReference;
        QPoint expected;
    } cases[] = {
        {0, false, {480, 35}},   {1, false, {480, 350}}, {2, false, {20, 350}},
        {3, false, {20, 35}},    {4, true, {250, 220}},  {7, true, {250, 220}},
        // A visible reference lends its size to the corners and adds 20.
        {0, true, {180, 55}},    {1, true, {180, 170}},  {2, true, {20, 170}},
        {3, true, {20, 55}},
    };
    auto reference = toolsShownReference(QRect(100, 100, 600, 400));
    for (const Case& c : cases) {
        QWidget window;
        window.resize(300, 200);
        Tools::placeWidget(&window, c.withReference ? reference.get() : nullptr, c.type);
        EXPECT_EQ(window.pos(), c.expected) << "type " << c.type << " reference " << c.withReference;
    }
}

TEST(ToolsPlacement, HiddenOrMissingReferenceCountsAsNone) {
    QWidget hiddenParent;
    // The geometry is set but the widget is never shown. Were its size used, type 1 would land on
    // (180, 170), as in the table above.
    hiddenParent.setGeometry(100, 100, 600, 400);
    QWidget window;
    window.resize(300, 200);
    Tools::placeWidget(&window, &hiddenParent, 1);
    EXPECT_EQ(window.pos(), QPoint(480, 350));
    // The window already stands at this corner, so the call must leave it with the same position.
    Tools::placeNearParent(&window, &hiddenParent);
    EXPECT_EQ(window.pos(), QPoint(480, 350));
    // Centred on the screen: a type 4 without a reference.
    Tools::placeWidget(&window, nullptr, 4);
    // (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200; the extra 20 downwards comes only with a
    // visible reference.
    EXPECT_EQ(window.pos(), QPoint(250, 200));
    // A null window has no position to compare: these calls only have to return.
    Tools::placeWidget(nullptr, &hiddenParent, 1);
    Tools::placeNearParent(nullptr, nullptr);
}

TEST(ToolsPlacement, NearAVisibleParentIsCentredTwentyLower) {
    auto parent = toolsShownReference(QRect(100, 100, 600, 400));
    QWidget window;
    // Odd sizes make the rounding visible: 301 / 2 gives 150 and 201 / 2 gives 100.
    window.resize(301, 201);
    Tools::placeNearParent(&window, parent.get());
    // Halves truncate: 300 - 150 and 200 - 100.
    EXPECT_EQ(window.pos(), QPoint(100 + 300 - 150, 100 + 200 - 100 + 20));
}

TEST(ToolsFonts, HeaderAndTextFonts) {
    const QFont header = Tools::headerFont();
    EXPECT_EQ(header.family(), QStringLiteral("Arial"));
    EXPECT_EQ(header.pixelSize(), 12);
    // On the 0 to 99 weight scale 75 is QFont::Bold, and the 63 below is QFont::DemiBold.
    EXPECT_EQ(header.weight(), 75);
    EXPECT_EQ(header.stretch(), 130);
    EXPECT_TRUE(header.styleStrategy() & QFont::PreferAntialias);
    struct Case {
        // Kinds 0 and 1 have sizes of their own; 2 and the out-of-range -1 both get the plain 11
        // pixel font.
        int kind, pixels, weight;
    } cases[] = {{0, 16, 63}, {1, 14, 63}, {2, 11, QFont::Normal}, {-1, 11, QFont::Normal}};
    for (const Case& c : cases) {
        const QFont font = Tools::textFont(c.kind);
        EXPECT_EQ(font.family(), QStringLiteral("Arial")) << c.kind;
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.kind;
        EXPECT_EQ(font.weight(), c.weight) << c.kind;
    }
}

TEST(ToolsHeader, ButtonAndIconTakeTheirPlaces) {
    QWidget header;
    header.resize(500, 50);
    QPushButton button(QStringLiteral("text"), &header);
    // Starting disabled and with a text, the button shows that the call itself enables it and
    // clears the text.
    button.setEnabled(false);
    Tools::styleHeaderButton(&header, &button);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(button.isFlat());
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button.size(), QSize(16, 32));
    EXPECT_EQ(button.pos(), QPoint(500 - 16 - 10, 9));
    EXPECT_TRUE(button.text().isEmpty());

    QLabel icon(&header);
    Tools::setHeaderIcon(&icon);
    const QPixmap shown = icon.pixmap(Qt::ReturnByValue);
    EXPECT_EQ(shown.width(), 18);
    // With the picture aligned to the bottom, the 9 extra pixels of height push it down by that
    // much.
    EXPECT_EQ(icon.size(), QSize(18, shown.height() + 9));
    EXPECT_EQ(icon.alignment(), Qt::AlignBottom);

    Tools::styleHeaderButton(nullptr, &button);
    Tools::styleHeaderButton(&header, nullptr);
    Tools::setHeaderIcon(nullptr);
    Tools::paintHeaderTitle(nullptr, QStringLiteral("title"), &icon);
}

TEST(ToolsHeader, PaintedTitleLeavesInkWhereTheTitleAndItsReflectionGo) {
    class PaintedHeader : public QWidget {
    public:
        QLabel* icon = new QLabel(this);
        QString title;
    protected:
        // A QPainter may only draw on a widget during its paint event, so the title is painted
        // from here and not directly by the test.
        void paintEvent(QPaintEvent*) override { Tools::paintHeaderTitle(this, title, icon); }
    };
    PaintedHeader header;
    header.resize(300, 50);
    // A filled white background makes any pixel with a grey value below 200 count as ink.
    header.setAutoFillBackground(true);
    QPalette white = header.palette();
    white.setColor(QPalette::Window, Qt::white);
    header.setPalette(white);
    // Grabbing repaints the header at once with the new title. Counting starts at x = 30, right of
    // the icon's place; rows 0 to 25 count as above and the rest as below, where the reflection
    // falls.
    auto inkRows = [&header](const QString& title) {
        header.title = title;
        const QImage image = header.grab().toImage();
        int above = 0;
        int below = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 30; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    (y <= 25 ? above : below) += 1;
        return std::make_pair(above, below);
    };
    // The untitled header is the baseline, so anything it paints besides the title cannot pass for
    // title ink.
    const auto blank = inkRows(QString());
    const auto written = inkRows(QStringLiteral("Settings"));
    EXPECT_GT(written.first, blank.first);
    EXPECT_GT(written.second, blank.second);
    // The test never moves the icon, so this position comes from painting the title.
    EXPECT_EQ(header.icon->pos(), QPoint(10, 2));
}

TEST(ToolsStyleSheet, ServiceModeAddsItsVariant) {
    ToolsServiceModeGuard guard;
    auto readResource = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    const QByteArray plain = readResource(QStringLiteral(":/style/corvid_styles.css"));
    const QByteArray education = readResource(QStringLiteral(":/style/edu_corvid_styles.css"));
    // An unknown sheet loads as empty, so an empty resource here would let the comparisons below
    // pass without proving anything.
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(education.isEmpty());

    AppSettings::setServiceMode(0);
    EXPECT_EQ(Tools::loadStyleSheet(QStringLiteral("corvid_styles")), plain);
    AppSettings::setServiceMode(1);
    // The prefix forms the variant's file name: "edu_" + "corvid_styles" is the second file read
    // above. The variant is appended, so its rules win over equally specific plain ones.
    ASSERT_EQ(AppSettings::modePrefix(), QStringLiteral("edu_"));
    EXPECT_EQ(Tools::loadStyleSheet(QStringLiteral("corvid_styles")), plain + education);
    // A full path is read alone, in any mode.
    EXPECT_EQ(Tools::loadStyleSheet(QStringLiteral(":/style/corvid_styles.css")), plain);
    EXPECT_TRUE(Tools::loadStyleSheet(QStringLiteral("no_such_sheet")).isEmpty());
    EXPECT_TRUE(Tools::loadStyleSheet(QStringLiteral(":/style/no_such_sheet.css")).isEmpty());
}

TEST(ToolsStyleSheet, SheetsSpeakToTheObjectNamesSetInCode) {
    // The full path keeps the result independent of the service mode. A renamed object would lose
    // its styling without any error, hence the check on the selectors' text.
    const QByteArray sheet = Tools::loadStyleSheet(QStringLiteral(":/style/corvid_styles.css"));
    for (const char* selector : {"QWidget#corvidDialog", "QFrame#dockFrame", "QFrame#bottomFrame",
                                 "QFrame#dialogContent", "QPushButton#pbDockClose", "QPushButton#pbDockHelp"})
        EXPECT_TRUE(sheet.contains(selector)) << selector;
}

TEST(ToolsTableView, DeviceTableLook) {
    QWidget parent;
    // The view is a child of the parent, which deletes it at the end of the test.
    QTableView* view = Tools::createDeviceTableView(&parent);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), &parent);
    EXPECT_EQ(view->objectName(), QStringLiteral("deviceTableView"));
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    // The parent is never shown, so isVisible() would be false for any header; isHidden() tells
    // whether it was hidden explicitly.
    EXPECT_TRUE(view->verticalHeader()->isHidden());
    EXPECT_TRUE(view->horizontalHeader()->stretchLastSection());
    // Only the horizontal flag is tested, which leaves the vertical alignment free.
    EXPECT_TRUE(view->horizontalHeader()->defaultAlignment() & Qt::AlignLeft);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(view->frameShadow(), QFrame::Plain);
    EXPECT_FALSE(view->showGrid());
    EXPECT_TRUE(view->styleSheet().contains(QStringLiteral("QHeaderView::section")));
}
