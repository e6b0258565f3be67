/*
 * Shows a UserSettingsData as a form and turns the user's edits back into data. data() keeps its
 * own copy in m_shown and fills the entries from it; an edit reaches onViewUpdated(), which reads
 * the visible entries into that copy and emits dataChanged() with a further copy. Filling runs
 * between beginUpdate() and endUpdate(), so the signals the entries send meanwhile are not taken
 * for edits. The weight has extra state, because its entry can show less than the value holds: an
 * entry left as shown must give back the exact weight it was given.
 */
#include "corvid/settings/user/usersettingswidget.h"

#include "corvid/settings/framework/tools.h"
#include "corvid/settings/user/usersettingsdata.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The parent owns the new widget, so the raw pointers kept by the form need no delete. The object
// name lets the part be found from outside, for example by a style sheet.
template <typename W>
W* userFormPart(QWidget* parent, const char* name) {
    auto* part = new W(parent);
    part->setObjectName(QString::fromLatin1(name));
    return part;
}

void showUserGroup(std::initializer_list<QWidget*> parts, bool shown) {
    for (QWidget* part : parts)
        part->setVisible(shown);
}

// The locale's short date with the whole year: a birthday needs its century.
QString userBirthdayFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test keeps a format that already has four digits from being doubled, since "yyyy"
    // contains "yy" twice. "dd/MM/yy" becomes "dd/MM/yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

UserSettingsWidget::UserSettingsWidget(QWidget* parent) : View(parent) {
    // The parts must exist before they are given texts or connected; both later steps use the
    // pointers without a check.
    buildForm();
    retranslateForm();
    connect(m_txtName, &QLineEdit::textChanged, this, &UserSettingsWidget::onViewUpdated);
    connect(m_txtIdentifier, &QLineEdit::textChanged, this, &UserSettingsWidget::onViewUpdated);
    // The text signals come with every change of value.
    connect(m_spWeight, &QDoubleSpinBox::textChanged, this, &UserSettingsWidget::onViewUpdated);
    for (QSpinBox* box : {m_spHeightLarge, m_spHeightSmall, m_spVo2Max, m_spHrMax, m_spHrSit})
        connect(box, &QSpinBox::textChanged, this, &UserSettingsWidget::onViewUpdated);
    // activated() and the buttons' clicked() come only from the user, not when data() sets the
    // index or checks a button. The text and date signals also come from code and rely on the
    // update guard.
    connect(m_cbActivityLevel, qOverload<int>(&QComboBox::activated), this,
            &UserSettingsWidget::onViewUpdated);
    connect(m_rbMale, &QRadioButton::clicked, this, &UserSettingsWidget::onViewUpdated);
    connect(m_rbFemale, &QRadioButton::clicked, this, &UserSettingsWidget::onViewUpdated);
    connect(m_dtDOB, &QDateEdit::dateChanged, this, &UserSettingsWidget::onViewUpdated);
}

UserSettingsWidget::~UserSettingsWidget() = default;

// Builds the parts once, one grid row per field, without texts or values. retranslateForm() adds
// the texts, data() the values, ranges and visibility.
void UserSettingsWidget::buildForm() {
    setObjectName(QStringLiteral("UserSettingsWidget"));
    auto* outer = new QVBoxLayout(this);
    m_group = userFormPart<QGroupBox>(this, "groupUserSettings");
    outer->addWidget(m_group);
    auto* grid = new QGridLayout(m_group);
    grid->setObjectName(QStringLiteral("gridUserSettings"));
    grid->setHorizontalSpacing(8);

    m_pageName = userFormPart<QLabel>(m_group, "labelUserSettingsPageName");
    QFont title = m_pageName->font();
    title.setBold(true);
    m_pageName->setFont(title);
    grid->addWidget(m_pageName, 0, 0, 1, 6);

    m_lblName = userFormPart<QLabel>(m_group, "lblName");
    m_txtName = userFormPart<QLineEdit>(m_group, "txtName");
    grid->addWidget(m_lblName, 1, 0);
    grid->addWidget(m_txtName, 1, 1, 1, 4);
    m_lblIdentifier = userFormPart<QLabel>(m_group, "lblIdentifier");
    m_txtIdentifier = userFormPart<QLineEdit>(m_group, "txtIdentifier");
    grid->addWidget(m_lblIdentifier, 2, 0);
    grid->addWidget(m_txtIdentifier, 2, 1, 1, 4);

    m_lblWeight = userFormPart<QLabel>(m_group, "lblWeight");
    m_spWeight = userFormPart<QDoubleSpinBox>(m_group, "spWeight");
    // Whole numbers until doubleWeightSupported() says otherwise. weightStep() derives its result
    // from this setting.
    m_spWeight->setDecimals(0);
    m_lblWeightUnit = userFormPart<QLabel>(m_group, "lblWeightUnit");
    grid->addWidget(m_lblWeight, 3, 0);
    grid->addWidget(m_spWeight, 3, 1);
    grid->addWidget(m_lblWeightUnit, 3, 2);

    m_lblHeight = userFormPart<QLabel>(m_group, "lblHeight");
    m_spHeightLarge = userFormPart<QSpinBox>(m_group, "spHeightLargeUnits");
    m_lblHeightLargeUnit = userFormPart<QLabel>(m_group, "lblHeightLargeUnit");
    m_spHeightSmall = userFormPart<QSpinBox>(m_group, "spHeightSmallUnits");
    m_lblHeightSmallUnit = userFormPart<QLabel>(m_group, "lblHeightSmallUnit");
    grid->addWidget(m_lblHeight, 4, 0);
    grid->addWidget(m_spHeightLarge, 4, 1);
    grid->addWidget(m_lblHeightLargeUnit, 4, 2);
    grid->addWidget(m_spHeightSmall, 4, 3);
    grid->addWidget(m_lblHeightSmallUnit, 4, 4);

    m_lblGender = userFormPart<QLabel>(m_group, "lblGender");
    m_rbMale = userFormPart<QRadioButton>(m_group, "rbMale");
    m_rbFemale = userFormPart<QRadioButton>(m_group, "rbFemale");
    grid->addWidget(m_lblGender, 5, 0);
    grid->addWidget(m_rbMale, 5, 1);
    grid->addWidget(m_rbFemale, 5, 2, 1, 3);

    m_lblDOB = userFormPart<QLabel>(m_group, "lblDOB");
    m_dtDOB = userFormPart<QDateEdit>(m_group, "dtDOB");
    m_dtDOB->setCalendarPopup(true);
    m_dtDOB->setDisplayFormat(userBirthdayFormat());
    // The popup has to be switched on first: without it calendarWidget() returns null.
    m_dtDOB->calendarWidget()->setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(Tools::firstDayOfWeek()));
    grid->addWidget(m_lblDOB, 6, 0);
    grid->addWidget(m_dtDOB, 6, 1, 1, 2);

    m_lblVo2Max = userFormPart<QLabel>(m_group, "lblVo2Max");
    m_spVo2Max = userFormPart<QSpinBox>(m_group, "spVo2Max");
    grid->addWidget(m_lblVo2Max, 7, 0);
    grid->addWidget(m_spVo2Max, 7, 1);

    m_lblHrMax = userFormPart<QLabel>(m_group, "lblHrMax");
    m_spHrMax = userFormPart<QSpinBox>(m_group, "spHrMax");
    m_lblHeartRateUnit = userFormPart<QLabel>(m_group, "lblHeartRateUnit");
    grid->addWidget(m_lblHrMax, 8, 0);
    grid->addWidget(m_spHrMax, 8, 1);
    grid->addWidget(m_lblHeartRateUnit, 8, 2);

    m_lblHrSit = userFormPart<QLabel>(m_group, "lblHrSit");
    m_spHrSit = userFormPart<QSpinBox>(m_group, "spHrSit");
    m_lblHeartRateSitUnit = userFormPart<QLabel>(m_group, "lblHeartRateSitUnit");
    grid->addWidget(m_lblHrSit, 9, 0);
    grid->addWidget(m_spHrSit, 9, 1);
    grid->addWidget(m_lblHeartRateSitUnit, 9, 2);

    m_lblActivityLevel = userFormPart<QLabel>(m_group, "lblActivityLevel");
    m_cbActivityLevel = userFormPart<QComboBox>(m_group, "cbActivityLevel");
    grid->addWidget(m_lblActivityLevel, 10, 0);
    grid->addWidget(m_cbActivityLevel, 10, 1, 1, 2);

    // The list type is spelled out because the entries mix QDoubleSpinBox and QSpinBox, from which
    // no common type can be deduced.
    for (QWidget* entry : std::initializer_list<QWidget*>{m_spWeight, m_spHeightLarge, m_spHeightSmall,
                                                          m_spVo2Max, m_spHrMax, m_spHrSit})
        entry->setMinimumWidth(72);
    // The empty column and row past the last parts take the spare space, so the fields stay
    // together at the top left.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(11, 1);
    m_lblIdentifier->hide();
    m_txtIdentifier->hide();
}

// Sets the texts that do not depend on the data. The unit labels get their metric wording here,
// and data() replaces it to suit the unit system it shows.
void UserSettingsWidget::retranslateForm() {
    m_group->setTitle(QString());
    m_pageName->setText(tr("User settings"));
    m_lblName->setText(tr("Name"));
    m_lblIdentifier->setText(tr("Identifier"));
    m_lblWeight->setText(tr("Weight"));
    m_lblWeightUnit->setText(tr("kg"));
    m_lblHeight->setText(tr("Height"));
    m_lblHeightLargeUnit->setText(tr("cm"));
    m_lblHeightSmallUnit->setText(tr("in"));
    m_lblGender->setText(tr("Sex"));
    m_rbMale->setText(tr("Male"));
    m_rbFemale->setText(tr("Female"));
    m_lblDOB->setText(tr("Date of Birth"));
    m_lblVo2Max->setText(tr("VO2Max"));
    m_lblHrMax->setText(tr("HR Max"));
    m_lblHeartRateUnit->setText(tr("bpm"));
    m_lblHrSit->setText(tr("HrSit"));
    m_lblHeartRateSitUnit->setText(tr("bpm"));
    m_lblActivityLevel->setText(tr("Activity Level"));
}

double UserSettingsWidget::weightStep() const {
    // Ask only after setDecimals(): for an upper bound of 200 the largest entry becomes 199
    // without decimals and 199.9 with one.
    return m_spWeight->decimals() > 0 ? 0.1 : 1.0;
}

// Fills the whole form from `data`. Null or data of another type is ignored and leaves the form as
// it is.
void UserSettingsWidget::data(const Data* data) {
    const auto* given = qobject_cast<const UserSettingsData*>(data);
    if (!given)
        return;
    beginUpdate();
    // Copied first: `given` may be the kept copy itself.
    auto shown = std::make_unique<UserSettingsData>(*given);
    // This destroys the former copy, which may be what `given` points to, so from here on only `d`
    // may be read.
    m_shown = std::move(shown);
    const UserSettingsData& d = *m_shown;

    showUserGroup({m_lblName, m_txtName}, d.nameUsable);
    m_txtName->setText(d.name);
    showUserGroup({m_lblIdentifier, m_txtIdentifier}, false);

    showUserGroup({m_lblDOB, m_dtDOB}, d.birthdayUsable);
    // The range is set before the value, here and for the entries below, because a value is
    // clamped to the range in force when it is set.
    m_dtDOB->setDateRange(d.birthdayLower, d.birthdayUpper);
    m_dtDOB->setDate(d.birthday);

    // The largest entry is one step below the exclusive upper bound, so
    // that whatever the form shows can be written.
    if (d.imperial()) {
        showUserGroup({m_lblHeight, m_spHeightLarge, m_lblHeightLargeUnit, m_spHeightSmall,
                       m_lblHeightSmallUnit},
                      d.inches.usable);
        // Whole feet are split off and the rest goes to the small entry: 70 in gives 5 ft, and 70
        // - 5 * 12 leaves 10 in.
        const int feet = static_cast<int>(std::trunc(d.inches.value / 12));
        m_spHeightLarge->setRange(static_cast<int>(std::trunc(d.inches.lower / 12)),
                                  static_cast<int>(std::trunc((d.inches.upper - 1) / 12)));
        m_spHeightLarge->setValue(feet);
        m_lblHeightLargeUnit->setText(tr("ft"));
        m_spHeightSmall->setRange(0, 11);
        m_spHeightSmall->setValue(static_cast<int>(std::trunc(d.inches.value - feet * 12)));
        m_lblHeightSmallUnit->setText(tr("in"));
    } else {
        showUserGroup({m_lblHeight, m_spHeightLarge, m_lblHeightLargeUnit}, d.centimeters.usable);
        showUserGroup({m_spHeightSmall, m_lblHeightSmallUnit}, false);
        m_spHeightLarge->setRange(static_cast<int>(std::trunc(d.centimeters.lower)),
                                  static_cast<int>(std::trunc(d.centimeters.upper - 1)));
        m_spHeightLarge->setValue(static_cast<int>(std::trunc(d.centimeters.value)));
        m_lblHeightLargeUnit->setText(tr("cm"));
    }

    const RealRange& weight = d.imperial() ? d.pounds : d.kilograms;
    showUserGroup({m_lblWeight, m_spWeight, m_lblWeightUnit}, weight.usable);
    m_spWeight->setRange(weight.lower, weight.upper - weightStep());
    m_spWeight->setValue(weight.value);
    m_lblWeightUnit->setText(d.imperial() ? tr("lb") : tr("kg"));
    // The entry rounds to its decimals; the part it hides is kept while the
    // entry stays as shown.
    m_weightEntry = m_spWeight->value();
    m_weightOffset = weight.value - m_weightEntry;
    m_weightHeld = weight.value;

    showUserGroup({m_lblHrMax, m_spHrMax, m_lblHeartRateUnit}, d.hrMax.usable);
    showUserGroup({m_lblHrSit, m_spHrSit, m_lblHeartRateSitUnit}, d.hrSit.usable);
    showUserGroup({m_lblVo2Max, m_spVo2Max}, d.vo2Max.usable);
    const std::pair<const IntegerRange*, QSpinBox*> counts[] = {
        {&d.hrMax, m_spHrMax}, {&d.hrSit, m_spHrSit}, {&d.vo2Max, m_spVo2Max}};
    for (const auto& count : counts) {
        count.second->setRange(count.first->lower, count.first->upper);
        count.second->setValue(count.first->value);
    }

    showUserGroup({m_lblActivityLevel, m_cbActivityLevel}, d.activity.usable);
    // The old items must go first, as addItems() appends. The index is set last, when the items it
    // refers to exist; -1 selects none.
    m_cbActivityLevel->clear();
    m_cbActivityLevel->addItems(d.activity.names);
    m_cbActivityLevel->setCurrentIndex(d.activity.index);

    showUserGroup({m_lblGender, m_rbMale, m_rbFemale}, d.sex.usable);
    // An index other than 0, even -1, checks the female button. That does no harm without a
    // choice, since the group is then hidden and onViewUpdated() does not read it.
    if (d.sex.index == 0)
        m_rbMale->setChecked(true);
    else
        m_rbFemale->setChecked(true);
    endUpdate();
}

// The outer update bracket also covers setDecimals(), which can round the entry and send a text
// signal. Taken for an edit, that would overwrite the kept weight with the rounded one.
void UserSettingsWidget::doubleWeightSupported(bool supported) {
    beginUpdate();
    m_spWeight->setDecimals(supported ? 1 : 0);
    // Shown again, so that the entry's range and the hidden part of the
    // weight follow the new decimals.
    if (m_shown) {
        const UserSettingsData again(*m_shown);
        data(&again);
    }
    endUpdate();
}

void UserSettingsWidget::onViewUpdated() {
    // Before the first data() there is no copy to edit. During an update the entries are only
    // partly filled, and reading them would mix old and new values into the copy.
    if (!m_shown || isUpdating())
        return;
    UserSettingsData& d = *m_shown;
    // Hidden entries are not read: they hold no value of the device.
    if (d.nameUsable)
        d.name = m_txtName->text();
    if (d.birthdayUsable)
        d.birthday = m_dtDOB->date();
    // A weight typed is taken as typed: the hidden part of the shown value
    // belongs to that value alone, and added to another it moved a typed
    // 80 kg to 79.57 kg, a pound less on the unit. An entry as shown keeps
    // the weight as given, to the last bit: the shown value plus the
    // hidden part need not add up to it exactly, and the save tells an
    // untouched weight by it.
    const double entry = m_spWeight->value();
    // An exact comparison works because both numbers come from the same entry. With 75.296 kg
    // shown as 75, editing the name yields 75.296 again, while typing 80 yields 80. Typing 80 and
    // then 75 also returns to 75.296, unless data() ran in between.
    const double weight = entry == m_weightEntry ? m_weightHeld : entry;
    // Only the values of the unit system on show are taken from the entries; those of the other
    // one stay in the copy as they were. Height joins its two entries again: 5 ft 10 in is 5 * 12
    // + 10 = 70.
    if (d.imperial()) {
        if (d.inches.usable)
            d.inches.value = m_spHeightLarge->value() * 12 + m_spHeightSmall->value();
        if (d.pounds.usable)
            d.pounds.value = weight;
    } else {
        if (d.centimeters.usable)
            d.centimeters.value = m_spHeightLarge->value();
        if (d.kilograms.usable)
            d.kilograms.value = weight;
    }
    if (d.hrMax.usable)
        d.hrMax.value = m_spHrMax->value();
    if (d.hrSit.usable)
        d.hrSit.value = m_spHrSit->value();
    if (d.vo2Max.usable)
        d.vo2Max.value = m_spVo2Max->value();
    if (d.activity.usable)
        d.activity.index = m_cbActivityLevel->currentIndex();
    if (d.sex.usable)
        d.sex.index = m_rbMale->isChecked() ? 0 : 1;
    // A copy: a receiver may show corrected data, which replaces the kept one.
    const UserSettingsData edited(d);
    // The pointer leads to a local object, so a receiver has to copy what it needs during the call
    // and must not keep it.
    emit dataChanged(&edited);
}

void UserSettingsWidget::changeEvent(QEvent* event) {
    // The form's own texts are renewed here before the base class handles the event, which it gets
    // whatever its type.
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        retranslate();
    }
    View::changeEvent(event);
}
