/*
 * Builds the bike editor: a tab widget whose General page is a form for one EquipmentItem and
 * whose Display page can be taken out and put back. setData fills the form while its inputs'
 * signals are blocked, so that a fill is not reported as an edit; otherwise the inputs' changes
 * leave the page as its own signals, such as wheelSizeChanged. setSports fills a list of sport
 * buttons that are kept from one call to the next. The getters return what the widgets show, not
 * the item last passed in.
 */
#include "corvid/settings/equipment/equipmenteditwidget.h"

#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"
#include "corvid/ui/clickablelabel.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With no decimals the box rounds what it is given, so setValue(59.9) shows 60 and value() returns
// 60. The range runs from 0 to a fixed maximum and is not the bike's own limits; the controller's
// validate() checks those.
QDoubleSpinBox* equipmentSpinBox(QWidget* parent, const char* name, double maximum) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setDecimals(0);
    box->setRange(0.0, maximum);
    box->setSingleStep(1.0);
    return box;
}

QCheckBox* equipmentCheckBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* equipmentLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

EquipmentTabPageWidget::EquipmentTabPageWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EquipmentTabPageWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto* header = new QHBoxLayout();
    header->setObjectName(QStringLiteral("horizontalLayoutHeader"));
    m_nameLabel = new ClickableLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_nameLabel);
    m_bikeName = equipmentLabel(this, "labelBikeName");
    header->addWidget(m_bikeName, 1);
    layout->addLayout(header);

    m_sportsGroup = new QGroupBox(this);
    m_sportsGroup->setObjectName(QStringLiteral("sportsGroupBox"));
    m_sportsGroup->setFlat(true);
    auto* sportsLayout = new QVBoxLayout(m_sportsGroup);
    m_sportsList = new ListViewWidget(m_sportsGroup);
    m_sportsList->setObjectName(QStringLiteral("listViewWidget"));
    sportsLayout->addWidget(m_sportsList);
    layout->addWidget(m_sportsGroup);
    m_sportsGroup->hide();

    m_sensorsGroup = new QGroupBox(this);
    m_sensorsGroup->setObjectName(QStringLiteral("sensorsGroupBox"));
    m_sensorsGroup->setFlat(true);
    auto* grid = new QGridLayout(m_sensorsGroup);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_speed = equipmentCheckBox(m_sensorsGroup, "speedSensorCheckBox");
    m_cadence = equipmentCheckBox(m_sensorsGroup, "cadenceSensorCheckBox");
    m_power = equipmentCheckBox(m_sensorsGroup, "powerSensorCheckBox");
    m_autoStart = equipmentCheckBox(m_sensorsGroup, "autoStartTrainingCheckBox");
    m_wheelLabel = equipmentLabel(m_sensorsGroup, "wheelSizeLabel");
    m_wheelLabel->setMaximumWidth(150);
    m_weightLabel = equipmentLabel(m_sensorsGroup, "labelChainWeight");
    m_lengthLabel = equipmentLabel(m_sensorsGroup, "labelChainLength");
    m_spanLabel = equipmentLabel(m_sensorsGroup, "labelChainSpan");
    m_wheel = equipmentSpinBox(m_sensorsGroup, "wheelSizeSpinBox", 4000.0);
    m_weight = equipmentSpinBox(m_sensorsGroup, "chainWeightSpinBox", 6000.0);
    m_length = equipmentSpinBox(m_sensorsGroup, "chainLengthSpinBox", 3000.0);
    m_span = equipmentSpinBox(m_sensorsGroup, "chainSpanSpinBox", 3000.0);
    grid->addWidget(m_speed, 0, 0, 1, 2);
    grid->addWidget(m_wheelLabel, 1, 0);
    grid->addWidget(m_wheel, 1, 1);
    grid->addWidget(m_autoStart, 2, 0, 1, 2);
    grid->addWidget(m_cadence, 3, 0, 1, 2);
    grid->addWidget(m_power, 4, 0, 1, 2);
    grid->addWidget(m_weightLabel, 5, 0);
    grid->addWidget(m_weight, 5, 1);
    grid->addWidget(m_lengthLabel, 6, 0);
    grid->addWidget(m_length, 6, 1);
    grid->addWidget(m_spanLabel, 7, 0);
    grid->addWidget(m_span, 7, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(m_sensorsGroup);
    layout->addStretch(1);

    connect(m_nameLabel, &ClickableLabel::clicked, this, &EquipmentTabPageWidget::backClicked);
    connect(m_speed, &QCheckBox::toggled, this, &EquipmentTabPageWidget::speedSensorChanged);
    // toggled also fires when code changes the box, so the wheel rows follow in that case too,
    // unless signals are blocked.
    connect(m_speed, &QCheckBox::toggled, this, &EquipmentTabPageWidget::enableWheelRows);
    connect(m_cadence, &QCheckBox::toggled, this, &EquipmentTabPageWidget::cadenceSensorChanged);
    connect(m_power, &QCheckBox::toggled, this, &EquipmentTabPageWidget::powerSensorChanged);
    connect(m_autoStart, &QCheckBox::toggled, this, &EquipmentTabPageWidget::autoStartTrainingChanged);
    connect(m_wheel, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &EquipmentTabPageWidget::wheelSizeChanged);
    connect(m_weight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &EquipmentTabPageWidget::chainWeightChanged);
    connect(m_length, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &EquipmentTabPageWidget::chainLengthChanged);
    connect(m_span, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &EquipmentTabPageWidget::chainSpanChanged);
    // Connects slots by their names: on_speedSensorCheckBox_clicked belongs to the clicked signal
    // of the child named speedSensorCheckBox. The children must already exist and carry their
    // object names, and renaming either side breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
    retranslateUi();
}

// The buttons are created without a parent, so the page deletes them itself. One that was already
// destroyed elsewhere has left a null QPointer, and deleting null does nothing.
EquipmentTabPageWidget::~EquipmentTabPageWidget() {
    for (const QPointer<CustomPushButton>& button : m_sportButtons)
        delete button.data();
}

void EquipmentTabPageWidget::retranslateUi() {
    m_nameLabel->setText(tr("Equipment >"));
    m_bikeName->setText(tr("Bike 1"));
    m_sportsGroup->setTitle(tr("Sports"));
    m_sensorsGroup->setTitle(tr("Sensors"));
    m_speed->setText(tr("Bike Speed Sensor"));
    m_cadence->setText(tr("Bike Cadence Sensor"));
    m_power->setText(tr("Bike Power Sensor"));
    m_autoStart->setText(tr("Auto Start Training"));
    m_wheelLabel->setText(tr("Wheel Size"));
    m_weightLabel->setText(tr("Chain Weight"));
    m_lengthLabel->setText(tr("Chain Length"));
    m_spanLabel->setText(tr("Span Length"));
}

void EquipmentTabPageWidget::retranslate() {}

void EquipmentTabPageWidget::changeEvent(QEvent* event) {
    // Qt sends this event when a translator is installed or removed. Texts already set do not
    // change by themselves, so they are all set again.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
    QWidget::changeEvent(event);
}

// The order matters: the blocked states are saved and restored by position in this list. An input
// missing here would send its change signals while the form is being filled.
QList<QObject*> EquipmentTabPageWidget::inputs() const {
    return {m_nameLabel, m_speed, m_cadence, m_power, m_autoStart, m_wheel, m_weight, m_length, m_span};
}

void EquipmentTabPageWidget::onBeginUpdate() {
    m_blocked.clear();
    // blockSignals returns the state before the call, which is kept so that onEndUpdate can put
    // back that state and not simply unblock.
    for (QObject* input : inputs())
        m_blocked.append(input->blockSignals(true));
}

void EquipmentTabPageWidget::onEndUpdate() {
    const QList<QObject*> all = inputs();
    // Bounded by both lists, so without recorded states nothing is changed.
    for (int i = 0; i < all.size() && i < m_blocked.size(); ++i)
        all.at(i)->blockSignals(m_blocked.at(i));
}

// Auto start goes with the wheel size, because it needs the speed sensor as well.
void EquipmentTabPageWidget::enableWheelRows(bool enabled) {
    m_wheelLabel->setEnabled(enabled);
    m_wheel->setEnabled(enabled);
    m_autoStart->setEnabled(enabled);
}

void EquipmentTabPageWidget::enableChainRows(bool enabled) {
    for (QWidget* widget : {static_cast<QWidget*>(m_weightLabel), static_cast<QWidget*>(m_weight),
                            static_cast<QWidget*>(m_lengthLabel), static_cast<QWidget*>(m_length),
                            static_cast<QWidget*>(m_spanLabel), static_cast<QWidget*>(m_span)})
        widget->setEnabled(enabled);
}

void EquipmentTabPageWidget::on_speedSensorCheckBox_clicked(bool checked) {
    enableWheelRows(checked);
}

// The chain rows have no toggled connection; they are switched by this slot and by setData.
void EquipmentTabPageWidget::on_powerSensorCheckBox_clicked(bool checked) {
    enableChainRows(checked);
}

void EquipmentTabPageWidget::setData(const EquipmentItem& item) {
    // Called directly, not through beginUpdate: filling must never look
    // like the user's edit, even inside an update of the whole page.
    onBeginUpdate();
    // Presence and the usable flags decide what is visible. With a power sensor present and only
    // chainSpanUsable false, the span row disappears while weight and length stay; without a power
    // sensor all three rows go.
    m_cadence->setVisible(item.cadenceSensorPresent);
    m_power->setVisible(item.powerSensorPresent);
    m_speed->setVisible(item.speedSensorPresent);
    m_weightLabel->setVisible(item.powerSensorPresent && item.chainWeightUsable);
    m_weight->setVisible(item.powerSensorPresent && item.chainWeightUsable);
    m_lengthLabel->setVisible(item.powerSensorPresent && item.chainLengthUsable);
    m_length->setVisible(item.powerSensorPresent && item.chainLengthUsable);
    m_spanLabel->setVisible(item.powerSensorPresent && item.chainSpanUsable);
    m_span->setVisible(item.powerSensorPresent && item.chainSpanUsable);
    m_autoStart->setVisible(item.speedSensorPresent && item.autoStartSupported);
    m_wheelLabel->setVisible(item.speedSensorPresent && item.wheelUsable);
    m_wheel->setVisible(item.speedSensorPresent && item.wheelUsable);

    // Pairing with the power sensor brings the cadence with it.
    m_cadence->setEnabled(item.cadenceSensorTaught || item.powerSensorTaught);
    // A sensor that is not taught keeps its box visible but disabled, and its tick still follows
    // the on flag. With the default item the speed box is ticked and greyed, while the wheel row
    // below it stays enabled.
    m_power->setEnabled(item.powerSensorTaught);
    m_speed->setEnabled(item.speedSensorTaught);

    m_bikeName->setText(item.name);

    // A sensor that is absent is never ticked, whatever its on flag says, so its dependent rows
    // are disabled as well.
    m_cadence->setChecked(item.cadenceSensorPresent && item.cadenceSensorOn);
    m_power->setChecked(item.powerSensorPresent && item.powerSensorOn);
    m_speed->setChecked(item.speedSensorPresent && item.speedSensorOn);

    // Called by hand because the toggled signal is blocked during the fill; otherwise the rows
    // would keep the state of the bike shown before.
    enableWheelRows(m_speed->isChecked());
    enableChainRows(m_power->isChecked());

    m_autoStart->setChecked(item.autoStart);
    // The boxes round to whole numbers, so a chain length of 199.9 shows as 200. As signals are
    // blocked, that rounding is not reported as an edit and the model keeps 199.9.
    m_wheel->setValue(item.wheelSize);
    m_length->setValue(item.chainLength);
    m_span->setValue(item.chainSpan);
    m_weight->setValue(item.chainWeight);
    onEndUpdate();
}

void EquipmentTabPageWidget::setSports(const QList<QString>& names, const QList<QImage>& icons) {
    beginUpdate();
    // Names and icons are paired by position; if one list is longer, its surplus is ignored.
    const int n = std::min(names.size(), icons.size());
    QList<QWidget*> shown;
    for (int i = 0; i < n; ++i) {
        const QIcon icon(QPixmap::fromImage(icons.at(i)));
        // Buttons are reused by position. The pointer is null for a new position and also for a
        // button destroyed since the last call, whose slot is then filled again below instead of a
        // new one being appended.
        CustomPushButton* button = i < m_sportButtons.size() ? m_sportButtons.at(i).data() : nullptr;
        if (!button) {
            button = new CustomPushButton(nullptr, names.at(i), icon, QSize(), QIcon(QStringLiteral(":/res/Delete.png")),
                                          QSize(16, 16), false);
            if (i < m_sportButtons.size())
                m_sportButtons[i] = button;
            else
                m_sportButtons.append(button);
        }
        // A reused button still carries the sport of the last call, so its text and icon are set
        // every time.
        button->setText(names.at(i));
        button->setIcon(icon);
        button->extraButtonVisible(false);
        button->setCheckable(false);
        shown.append(button);
    }
    // Only this call's buttons are passed on. After three sports, a call with two passes two, and
    // the third button stays in m_sportButtons for a later call.
    m_sportsList->setWidgets(shown);
    endUpdate();
}

// The text of the label that setData fills; the controller's validate() checks this and not the
// model's name.
QString EquipmentTabPageWidget::name() const {
    return m_bikeName->text();
}

// A whole number, as the box has no decimals; the same holds for the three chain getters below.
double EquipmentTabPageWidget::wheelSize() const {
    return m_wheel->value();
}

double EquipmentTabPageWidget::chainWeight() const {
    return m_weight->value();
}

double EquipmentTabPageWidget::chainLength() const {
    return m_length->value();
}

double EquipmentTabPageWidget::chainSpan() const {
    return m_span->value();
}

EquipmentEditWidget::EquipmentEditWidget(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("EquipmentEditWidget"));
    resize(400, 300);
    m_general = new EquipmentTabPageWidget();
    m_general->setObjectName(QStringLiteral("pageGeneral"));
    // The tabs are added without text; retranslateUi below names them, so the titles are set in
    // one place for the start and for a language change.
    addTab(m_general, QString());
    m_display = new DisplayWidget();
    m_display->setObjectName(QStringLiteral("pageDisplay"));
    addTab(m_display, QString());
    retranslateUi();
    setCurrentIndex(0);
}

EquipmentEditWidget::~EquipmentEditWidget() {
    // Out of the tabs it is nobody's child.
    if (indexOf(m_display) < 0)
        delete m_display;
}

void EquipmentEditWidget::retranslateUi() {
    setWindowTitle(tr("TabWidget"));
    setTabText(indexOf(m_general), tr("General"));
    // indexOf gives -1 while the Display tab is taken out, and there is no title to set then.
    // setDisplayVisible translates the title anew when it puts the tab back.
    const int display = indexOf(m_display);
    if (display >= 0)
        setTabText(display, tr("Display"));
}

void EquipmentEditWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QTabWidget::changeEvent(event);
}

// Repeating a call changes nothing: the tab is removed only while it sits at position 1 and
// inserted only while it is out. The page itself survives removal, since removeTab does not delete
// it, and so keeps its contents.
void EquipmentEditWidget::setDisplayVisible(bool visible) {
    const int at = indexOf(m_display);
    if (!visible && at == 1)
        removeTab(1);
    else if (visible && at < 0)
        insertTab(1, m_display, tr("Display"));
}
