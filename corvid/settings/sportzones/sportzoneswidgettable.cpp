/*
 * Builds the zone table and moves values between it and its controls. data() stores a value and
 * updateSportZonesView() writes it into the controls; a user's edit runs viewUpdated(), which
 * copies the stored value, reads the controls into the copy and emits it. The stored value changes
 * only when data() is called again, so an edit is not final until it is answered. While controls
 * are written, beginUpdate() and endUpdate() bracket the work so that the writing is not reported
 * as an edit. The information label lies outside the layout and is placed by resizeEvent().
 */
#include "corvid/settings/sportzones/sportzoneswidgettable.h"

#include "corvid/settings/sportzones/usemeridaneconfirmdialog.h"
#include "corvid/settings/sportzones/zonewidget.h"
#include "corvid/ui/clickablelabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QUrl>

#include <algorithm>

namespace {

// Keeps a disabled limit from looking editable once its frame is off.
const QString kSportZonesDisabledSpinBoxRule = QStringLiteral("\nQDoubleSpinBox:disabled { border: none; }");

// The opener is created on first use and handed out by reference, so setUrlOpener() and
// sportZonesOpenUrl() work on the same object.
SportZonesWidgetTable::UrlOpener& sportZonesUrlOpener() {
    static SportZonesWidgetTable::UrlOpener opener;
    return opener;
}

bool sportZonesOpenUrl(const QUrl& url) {
    const SportZonesWidgetTable::UrlOpener& opener = sportZonesUrlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

// The form's widths suit a small font; a larger one widens the limits
// instead of cutting their digits: a spin box fits three digits with its
// arrows, an upper label "- 100%" and "- 200 bpm".
int sportZonesSpinBoxWidth(QDoubleSpinBox* box) {
    // The size hint of a spin box follows the text of its range limits, so the maximum is raised
    // to three digits for the measurement and put back afterwards.
    const double maximum = box->maximum();
    box->setMaximum(999);
    const int width = std::max(40, box->sizeHint().width());
    box->setMaximum(maximum);
    return width;
}

// The margin counts on both sides and 4 pixels are spare: a text of 60 pixels without margin gives
// 64, while one of 40 gives 44 and is raised to 50.
int sportZonesUpperLabelWidth(const QLabel* label, const QString& widest) {
    return std::max(50, label->fontMetrics().horizontalAdvance(widest) + 2 * label->margin() + 4);
}

QFont sportZonesBold(QFont font) {
    font.setBold(true);
    font.setWeight(75);
    return font;
}

} // namespace

void SportZonesWidgetTable::setUrlOpener(const UrlOpener& opener) {
    sportZonesUrlOpener() = opener;
}

SportZonesWidgetTable::SportZonesWidgetTable(QWidget* parent) : SportZonesWidget(parent) {
    setupUi();
    m_labelHRMax->hide();
    // The label floats over the page, placed by resizeEvent, so that it can
    // expand over the rows below.
    m_horizontalLayout->removeWidget(m_labelUseMeridane);
    m_labelUseMeridane->setParent(nullptr);
    m_labelUseMeridane->setParent(this);
    // A change of parent hides a widget, so the label has to be shown explicitly.
    m_labelUseMeridane->show();

    for (QDoubleSpinBox* box : m_hrpSpinBoxes + m_hrSpinBoxes) {
        // A wide range to start with; updateSportZonesView() narrows it for each row that shows a
        // zone.
        box->setMaximum(2147483647);
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &SportZonesWidgetTable::viewUpdated);
    }
    // After the by-name connection of the check box, so that the question
    // comes first.
    connect(m_checkBoxUseMeridane, &QCheckBox::toggled, this, &SportZonesWidgetTable::viewUpdated);
    // The two buttons are siblings and exclude each other, so one click toggles both and
    // viewUpdated() runs for each. It reads the percent button alone to decide the unit.
    connect(m_radioButtonHRP, &QRadioButton::toggled, this, &SportZonesWidgetTable::viewUpdated);
    connect(m_radioButtonHR, &QRadioButton::toggled, this, &SportZonesWidgetTable::viewUpdated);
    // Puts the rich text into the information label and draws the still empty value: with no
    // zones, all ten rows stay hidden until data() brings some.
    retranslate();
    m_zoneWidget->setAxisColor(QColor(QStringLiteral("#707070")));
}

SportZonesWidgetTable::~SportZonesWidgetTable() = default;

// Creates the controls and lays them out in one grid: zones from row 4 on, with the swatch and
// name in columns 1 and 2, the percent limits in 5 and 6 and the bpm limits in 8 and 9. The object
// names of the check box and the information label are part of the wiring, because
// connectSlotsByName() finds the on_..._... slots through them.
void SportZonesWidgetTable::setupUi() {
    setObjectName(QStringLiteral("SportZonesWidgetTable"));
    resize(489, 549);
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setHorizontalSpacing(0);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_checkBoxUseMeridane = new QCheckBox(this);
    m_checkBoxUseMeridane->setObjectName(QStringLiteral("checkBoxUseMeridane"));
    m_horizontalLayout->addWidget(m_checkBoxUseMeridane);
    m_labelUseMeridane = new ClickableLabel(this);
    m_labelUseMeridane->setObjectName(QStringLiteral("labelUseMeridane"));
    m_labelUseMeridane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_labelUseMeridane->setAutoFillBackground(true);
    m_labelUseMeridane->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelUseMeridane->setTextFormat(Qt::RichText);
    m_labelUseMeridane->setWordWrap(true);
    // Lets a click on a link emit linkActivated, which the page answers itself.
    m_labelUseMeridane->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_horizontalLayout->addWidget(m_labelUseMeridane, 1);
    m_grid->addLayout(m_horizontalLayout, 0, 4, 2, 7);

    m_labelHRMax = new QLabel(this);
    m_labelHRMax->setObjectName(QStringLiteral("labelHRMax"));
    m_grid->addWidget(m_labelHRMax, 2, 5, 1, 6);
    m_radioButtonHRP = new QRadioButton(this);
    m_radioButtonHRP->setObjectName(QStringLiteral("radioButtonHRP"));
    m_radioButtonHRP->setFont(sportZonesBold(m_radioButtonHRP->font()));
    m_grid->addWidget(m_radioButtonHRP, 3, 5, 1, 3);
    m_radioButtonHR = new QRadioButton(this);
    m_radioButtonHR->setObjectName(QStringLiteral("radioButtonHR"));
    m_radioButtonHR->setFont(sportZonesBold(m_radioButtonHR->font()));
    m_grid->addWidget(m_radioButtonHR, 3, 8, 1, 3);

    // The rows are made once and later only shown or hidden. The last one, n = 9, lands in grid
    // row 13, directly above the preview's fixed row 14, so raising kRows also means moving the
    // rows from 14 on.
    for (int n = 0; n < kRows; ++n) {
        const int row = 4 + n;
        auto* color = new QLabel(this);
        color->setObjectName(QStringLiteral("labelZoneColor%1").arg(n));
        color->setMinimumSize(20, 20);
        m_grid->addWidget(color, row, 1);
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("labelZoneName%1").arg(n));
        name->setIndent(6);
        m_grid->addWidget(name, row, 2);
        auto* hrp = new QDoubleSpinBox(this);
        hrp->setObjectName(QStringLiteral("doubleSpinBoxZoneHRPLow%1").arg(n));
        // Set before the width is measured, because decimals would count in the size hint.
        hrp->setDecimals(0);
        hrp->setFixedWidth(sportZonesSpinBoxWidth(hrp));
        m_grid->addWidget(hrp, row, 5);
        auto* hrpHigh = new QLabel(this);
        hrpHigh->setObjectName(QStringLiteral("labelZoneHRPHigh%1").arg(n));
        hrpHigh->setFixedWidth(sportZonesUpperLabelWidth(hrpHigh, QStringLiteral("- 100%")));
        m_grid->addWidget(hrpHigh, row, 6);
        auto* hr = new QDoubleSpinBox(this);
        hr->setObjectName(QStringLiteral("doubleSpinBoxZoneHRLow%1").arg(n));
        hr->setDecimals(0);
        hr->setFixedWidth(sportZonesSpinBoxWidth(hr));
        m_grid->addWidget(hr, row, 8);
        auto* hrHigh = new QLabel(this);
        hrHigh->setObjectName(QStringLiteral("labelZoneHRHigh%1").arg(n));
        hrHigh->setFixedWidth(sportZonesUpperLabelWidth(hrHigh, QStringLiteral("- 200 bpm")));
        m_grid->addWidget(hrHigh, row, 9);
        // The six lists grow in step, so one index addresses the same row in each of them and the
        // same zone in the lists of the view value.
        m_colorLabels << color;
        m_nameLabels << name;
        m_hrpSpinBoxes << hrp;
        m_hrpHighLabels << hrpHigh;
        m_hrSpinBoxes << hr;
        m_hrHighLabels << hrHigh;
    }
    // These columns take up the spare width and so keep the swatch, percent and bpm groups
    // together.
    for (const int column : {0, 3, 7, 10})
        m_grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, column);

    m_labelPreview = new QLabel(this);
    m_labelPreview->setObjectName(QStringLiteral("labelPreview"));
    m_grid->addWidget(m_labelPreview, 14, 1, 1, 9);
    m_zoneWidget = new ZoneWidget(this);
    m_zoneWidget->setObjectName(QStringLiteral("zoneWidget"));
    m_zoneWidget->setMinimumHeight(150);
    m_grid->addWidget(m_zoneWidget, 15, 1, 1, 9);
    // Takes up the spare height; its lower edge is also where the expanded information label ends.
    m_bottomSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_grid->addItem(m_bottomSpacer, 16, 0);

    retranslateUi();
    // Has to come after the children exist and carry their names, since it searches them for
    // matches to the slots.
    QMetaObject::connectSlotsByName(this);
}

// Sets fixed texts and placeholders. The information label and the rows in use get their real
// texts from the retranslate() that follows in the constructor and in changeEvent(), so that order
// matters.
void SportZonesWidgetTable::retranslateUi() {
    m_labelUseMeridane->setText(tr("Use Meridane"));
    m_labelHRMax->setText(tr("HR max: 200 bpm"));
    m_radioButtonHRP->setText(tr("% of HR Max"));
    m_radioButtonHR->setText(tr("HR values"));
    for (int n = 0; n < kRows; ++n) {
        m_nameLabels.at(n)->setText(tr("ZoneName"));
        m_hrpHighLabels.at(n)->setText(QStringLiteral("- 0%"));
        m_hrHighLabels.at(n)->setText(tr("- 0 bpm"));
    }
    m_labelPreview->setText(tr("Preview of sport zones in a curve"));
}

void SportZonesWidgetTable::retranslate() {
    static const char* const kTemplate =
        "<html><head><style type=\"text/css\">a { text-decoration: underline; color: #0000ff; }</style>"
        "</head><body>"
        "<p style=\"font-size:8pt;\">%1 <a href=\"DESCRIPTION\"><span style=\"text-decoration: underline; "
        "color:#0000ff;\">%2</span></a></p>"
        "<p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p align=\"center\" style=\"font-size:12pt;\">%3</p>"
        "<p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p align=\"center\" style=\"font-size:8pt;\">%4 <a href=\"WEBINFO\"><span style=\"text-decoration: "
        "underline; color:#0000ff;\">%5</span></a></p>"
        "</body></html>";
    // One arg() call with all five texts replaces the markers in a single pass, so a percent sign
    // inside a translation is not taken for a marker. The words DESCRIPTION and WEBINFO in the
    // template must match those compared in on_labelUseMeridane_linkActivated().
    m_labelUseMeridane->setText(QString::fromLatin1(kTemplate)
                                    .arg(tr("Use"), tr("Meridane"), tr("Meridane description"),
                                         tr("You can find more information"), tr("here")));
    m_labelUseMeridane->setProperty("Expanded", false);
    // Each language may point to a page of its own.
    m_infoAddress = tr("https://www.corvid.example/meridane/");
    // The "bpm" text of the upper limits is translated as well, so the rows are written again from
    // the stored value.
    updateSportZonesView();
}

// The links carry keywords, not addresses: one folds the description, the other opens the
// translated address. Other links, and an address without a host or with another scheme, are
// dropped without a message.
void SportZonesWidgetTable::on_labelUseMeridane_linkActivated(const QString& link) {
    if (link == QLatin1String("DESCRIPTION")) {
        toggleDescriptionMode();
    } else if (link == QLatin1String("WEBINFO")) {
        // The address comes from a translation: only a web page is opened.
        const QUrl url(m_infoAddress, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() &&
            (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            sportZonesOpenUrl(url);
    }
}

// Flips the label between folded and expanded. The leave signal is connected only while it is
// expanded, so moving the pointer away folds it; left connected, the next leave would expand it
// again.
void SportZonesWidgetTable::toggleDescriptionMode() {
    m_descriptionExpanded = !m_descriptionExpanded;
    if (m_descriptionExpanded) {
        m_leaveConnection = connect(m_labelUseMeridane, &ClickableLabel::leave, this,
                                    &SportZonesWidgetTable::toggleDescriptionMode);
    } else {
        disconnect(m_leaveConnection);
    }
    m_labelUseMeridane->setProperty("Expanded", m_descriptionExpanded);
    // Rules keyed on the property take effect only when the sheet is set
    // again.
    m_labelUseMeridane->setStyleSheet(qApp->styleSheet());
    // The page's size has not changed, so Qt would send no resize event; the handler is called
    // directly to place the label for its new state.
    QResizeEvent again(size(), size());
    resizeEvent(&again);
}

void SportZonesWidgetTable::resizeEvent(QResizeEvent* event) {
    // The style is set first because frameWidth() depends on it. The top edge then moves up by the
    // frame, so the text keeps its height: with the check box at 11, a frame of 1 gives 7 and no
    // frame gives 8.
    m_labelUseMeridane->setFrameStyle(m_descriptionExpanded ? QFrame::Box : QFrame::NoFrame);
    const int frame = m_labelUseMeridane->frameWidth();
    QRect r = m_checkBoxUseMeridane->geometry();
    // Starts the label right of the check box's left edge, so that the box itself is not covered
    // and can still be clicked.
    r.setLeft(r.left() + 13);
    r.setTop(r.top() - 3 - frame);
    r.setBottom(r.bottom() + 3 + frame);
    if (m_descriptionExpanded) {
        // At a width of 489 the expanded label ends at 483 and covers the rows down to the bottom
        // spacer; folded, it reaches the last pixel, 488, and stops at the unit buttons.
        r.setRight(width() - 6);
        r.setBottom(m_bottomSpacer->geometry().bottom());
    } else {
        r.setRight(width() - 1);
        r.setBottom(m_radioButtonHRP->geometry().top());
    }
    m_labelUseMeridane->setGeometry(r);
    m_labelUseMeridane->raise();
    SportZonesWidget::resizeEvent(event);
}

void SportZonesWidgetTable::changeEvent(QEvent* event) {
    // The base class already calls retranslate(), but retranslateUi() then puts the placeholders
    // back, so retranslate() has to run again after it.
    SportZonesWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
}

// Blocks the signals of the page only. The controls still emit theirs and viewUpdated() still
// runs, but its dataChanged goes nowhere.
void SportZonesWidgetTable::onBeginUpdate() {
    blockSignals(true);
}

void SportZonesWidgetTable::onEndUpdate() {
    blockSignals(false);
}

void SportZonesWidgetTable::data(SportZonesWidgetData value) {
    beginUpdate();
    m_shownData = value;
    updateSportZonesView();
    endUpdate();
}

// Writes the stored value into the controls. It brackets itself with beginUpdate() and endUpdate()
// because retranslate() calls it directly, not through data().
void SportZonesWidgetTable::updateSportZonesView() {
    beginUpdate();
    const bool z = m_shownData.useMeridane;
    const bool p = m_shownData.percentMode;
    const int n = m_shownData.zoneCount();
    m_checkBoxUseMeridane->setChecked(z);
    // A checked button of an exclusive pair cannot be unchecked directly: on a change to bpm the
    // first call does nothing, and the second switches both.
    m_radioButtonHRP->setChecked(p);
    m_radioButtonHR->setChecked(!p);
    QList<ZoneWidget::ZoneBand> bands;
    for (int i = 0; i < kRows; ++i) {
        QLabel* color = m_colorLabels.at(i);
        QLabel* name = m_nameLabels.at(i);
        QDoubleSpinBox* hrp = m_hrpSpinBoxes.at(i);
        QLabel* hrpHigh = m_hrpHighLabels.at(i);
        QDoubleSpinBox* hr = m_hrSpinBoxes.at(i);
        QLabel* hrHigh = m_hrHighLabels.at(i);
        // zoneCount() is the shortest list, so the at(i) calls below stay in range; five names
        // with six limits show five rows.
        const bool shown = i < n;
        for (QWidget* widget : {static_cast<QWidget*>(color), static_cast<QWidget*>(name),
                                static_cast<QWidget*>(hrp), static_cast<QWidget*>(hrpHigh),
                                static_cast<QWidget*>(hr), static_cast<QWidget*>(hrHigh)})
            widget->setVisible(shown);

        const bool percentEditable = p && !z;
        const bool bpmEditable = !p && !z;
        hrp->setFrame(percentEditable);
        hrp->setButtonSymbols(percentEditable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        hr->setFrame(bpmEditable);
        hr->setButtonSymbols(bpmEditable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        for (QDoubleSpinBox* box : {hrp, hr}) {
            // The check keeps the rule from being appended again at each update, which would make
            // the style sheet grow.
            if (!box->styleSheet().endsWith(kSportZonesDisabledSpinBoxRule))
                box->setStyleSheet(box->styleSheet() + kSportZonesDisabledSpinBoxRule);
        }
        if (!shown)
            continue;

        const QColor c = m_shownData.colors.at(i);
        // arg() fills the lowest numbered marker first, so the four calls land on red, green, blue
        // and alpha in turn.
        color->setStyleSheet(QStringLiteral("background-color: rgba(%0, %1, %2, %3);\nborder: 1px solid black;")
                                 .arg(c.red())
                                 .arg(c.green())
                                 .arg(c.blue())
                                 .arg(c.alpha()));
        color->setEnabled(!z);
        name->setText(m_shownData.names.at(i));
        name->setEnabled(!z);
        // The maximum goes first because setValue() cuts to the range in force: with 58 left from
        // an earlier value, a new limit of 69 would become 58. Staying one below the upper limit,
        // an upper limit of 89 allows 88 at most.
        hrp->setMaximum(m_shownData.hrpHigh.at(i) - 1);
        hrp->setValue(m_shownData.hrpLow.at(i));
        hrpHigh->setText(QStringLiteral("- %0%").arg(m_shownData.hrpHigh.at(i), 0, 'g', 6));
        hr->setMaximum(m_shownData.hrHigh.at(i) - 1);
        hr->setValue(m_shownData.hrLow.at(i));
        hrHigh->setText(tr("- %0 bpm").arg(m_shownData.hrHigh.at(i), 0, 'g', 6));
        hrp->setEnabled(percentEditable);
        hrpHigh->setEnabled(percentEditable);
        // For a row in use this replaces the setFrame() above: the frame now follows the unit
        // alone, whether or not the optimizer is on.
        hrp->setFrame(p);
        hr->setEnabled(bpmEditable);
        hrHigh->setEnabled(bpmEditable);
        hr->setFrame(!p);

        ZoneWidget::ZoneBand band;
        // The preview works in whole numbers, so fractions are cut: 68.6 becomes 68. The bands are
        // in the unit that setPercentMode() is told below.
        band.low = int(p ? m_shownData.hrpLow.at(i) : m_shownData.hrLow.at(i));
        band.high = int(p ? m_shownData.hrpHigh.at(i) : m_shownData.hrHigh.at(i));
        band.color = c;
        bands << band;
    }
    m_zoneWidget->setPercentMode(p);
    m_zoneWidget->setZones(bands);
    m_zoneWidget->setPicture(QPixmap(QStringLiteral(":/res/sportzones_example_graph.png")));
    endUpdate();
}

// Starts from the stored value, so names, colours, HR max and upper limits pass through unchanged.
// The limits of both units are read whichever is edited, and the signal does not say which control
// changed.
void SportZonesWidgetTable::viewUpdated() {
    SportZonesWidgetData value(m_shownData);
    value.useMeridane = m_checkBoxUseMeridane->isChecked();
    value.percentMode = m_radioButtonHRP->isChecked();
    // Rows past the zones are read too: their boxes hold what they held.
    const int rows = std::min({value.hrpLow.size(), value.hrLow.size(), kRows});
    for (int i = 0; i < rows; ++i) {
        value.hrpLow[i] = m_hrpSpinBoxes.at(i)->value();
        value.hrLow[i] = m_hrSpinBoxes.at(i)->value();
    }
    emit dataChanged(value);
}

void SportZonesWidgetTable::on_checkBoxUseMeridane_toggled(bool checked) {
    // Also reached when updateSportZonesView() sets the box; the question is meant for a user's
    // click only.
    if (isUpdating())
        return;
    if (checked) {
        UseMeridaneConfirmDialog question(this);
        if (question.exec() != QDialog::Accepted) {
            // Without the blocker, clearing the box would enter this slot again. Any result other
            // than Accepted counts as a refusal, and the value sent below then carries an
            // unchecked box.
            const QSignalBlocker quiet(m_checkBoxUseMeridane);
            m_checkBoxUseMeridane->setChecked(false);
        }
    }
    viewUpdated();
}
