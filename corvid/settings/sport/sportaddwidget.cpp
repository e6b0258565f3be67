/*
 * Shows a sport's name, type and icon, and separates user edits from refills. An edit leaves as
 * one of this widget's signals; the sportName, sportIcon and sportType setters write the same
 * controls between beginUpdate and endUpdate, so that a refill is not reported as another edit.
 * The four type buttons are ordinary checkable buttons, and toggled() makes them exclusive. Typed
 * texts are set by two methods which both have to run after a language change.
 */
#include "corvid/settings/sport/sportaddwidget.h"

#include "corvid/settings/sport/sporttypepushbutton.h"
#include "corvid/settings/sport/sportvalues.h"
#include "corvid/ui/clickablelabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

SportAddWidget::SportAddWidget(QWidget* parent) : QWidget(parent) {
    buildForm();
    retranslateUi();
    retranslate();

    // Connected only after the form is built, so checking the running button in buildForm sends no
    // type change.
    connect(m_labelSportList, &ClickableLabel::clicked, this, &SportAddWidget::backToSportListClicked);
    connect(m_lineEditName, &QLineEdit::textChanged, this, &SportAddWidget::sportNameChanged);
    connect(m_sportIconPushButton, &QPushButton::clicked, this, &SportAddWidget::sportIconButtonClicked);
    for (SportTypePushButton* button : typeButtons())
        connect(button, &QPushButton::toggled, this, &SportAddWidget::toggled);
}

void SportAddWidget::buildForm() {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SportAddWidget"));
    auto* outer = new QVBoxLayout(this);

    auto* title = new QHBoxLayout;
    title->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_labelSportList = new ClickableLabel(this);
    m_labelSportList->setObjectName(QStringLiteral("labelSportList"));
    m_labelSportList->setCursor(Qt::PointingHandCursor);
    m_labelSeparator = new QLabel(this);
    m_labelSeparator->setObjectName(QStringLiteral("labelSeparator"));
    m_labelAddSport = new QLabel(this);
    m_labelAddSport->setObjectName(QStringLiteral("labelAddSport"));
    title->addWidget(m_labelSportList);
    title->addWidget(m_labelSeparator);
    title->addWidget(m_labelAddSport, 1);
    outer->addLayout(title);

    auto* nameRow = new QHBoxLayout;
    m_labelName = new QLabel(this);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_lineEditName = new QLineEdit(this);
    m_lineEditName->setObjectName(QStringLiteral("lineEditName"));
    nameRow->addWidget(m_labelName);
    nameRow->addWidget(m_lineEditName, 1);
    outer->addLayout(nameRow);

    m_groupBoxSports = new QGroupBox(this);
    m_groupBoxSports->setObjectName(QStringLiteral("groupBoxSports"));
    m_groupBoxSports->setFlat(true);
    auto* types = new QHBoxLayout(m_groupBoxSports);
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // screen.
    const auto makeTypeButton = [this, types](const char* name) {
        auto* button = new SportTypePushButton(m_groupBoxSports);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(85, 85);
        button->setCheckable(true);
        types->addWidget(button);
        return button;
    };
    m_buttonRunning = makeTypeButton("buttonRunning");
    m_buttonRunning->setBaseSize(80, 80);
    m_buttonCycling = makeTypeButton("buttonCycling");
    m_buttonSwimming = makeTypeButton("buttonSwimming");
    m_buttonOther = makeTypeButton("buttonOther");
    types->addStretch(1);
    // One type has to be on from the start, because toggled() only moves an existing choice;
    // sportType() replaces this one when data arrives.
    m_buttonRunning->setChecked(true);
    outer->addWidget(m_groupBoxSports);

    m_groupBoxSportIcon = new QGroupBox(this);
    m_groupBoxSportIcon->setObjectName(QStringLiteral("groupBoxSportIcon"));
    m_groupBoxSportIcon->setFlat(true);
    auto* iconRow = new QHBoxLayout(m_groupBoxSportIcon);
    m_sportIconPushButton = new QPushButton(m_groupBoxSportIcon);
    m_sportIconPushButton->setObjectName(QStringLiteral("sportIconPushButton"));
    m_sportIconPushButton->setMinimumSize(70, 70);
    m_sportIconPushButton->setIconSize(QSize(70, 70));
    m_labelSportPixmap = new QLabel(m_groupBoxSportIcon);
    m_labelSportPixmap->setObjectName(QStringLiteral("labelSportPixmap"));
    iconRow->addWidget(m_sportIconPushButton);
    iconRow->addWidget(m_labelSportPixmap, 1);
    outer->addWidget(m_groupBoxSportIcon);
    outer->addStretch(1);
}

void SportAddWidget::retranslateUi() {
    m_labelSportList->setText(tr("Sport Profile List"));
    m_labelSeparator->setText(QStringLiteral(">"));
    m_labelAddSport->setText(tr("Add sport"));
    m_labelName->setText(tr("Name"));
    m_groupBoxSports->setTitle(tr("Sport type"));
    m_groupBoxSports->setToolTip(tr("Determines sensor and display sets on your Heron"));
    for (SportTypePushButton* button : typeButtons())
        button->setText(sensorList(button));
    m_groupBoxSportIcon->setTitle(tr("Sport icon"));
    m_sportIconPushButton->setText(QString());
    m_labelSportPixmap->setText(tr("Select icon"));
}

// These lines are not derived from the flags in SportAddController::applyTypePresets. If a type
// gains or loses HR, GPS or stride there, its text has to be changed here too.
QString SportAddWidget::sensorList(const SportTypePushButton* button) const {
    if (button == m_buttonRunning)
        return tr("HR\nGPS\nStride");
    if (button == m_buttonCycling)
        return tr("HR\nGPS\nBike Speed\nBike Cadence");
    if (button == m_buttonSwimming)
        return tr("HR");
    return tr("HR\nGPS");
}

void SportAddWidget::retranslate() {
    m_buttonRunning->setTitle(tr("Running"));
    m_buttonCycling->setTitle(tr("Cycling"));
    m_buttonSwimming->setTitle(tr("Swimming"));
    m_buttonOther->setTitle(tr("Other"));
    // Each button is as wide as its longest sensor name (the row has room
    // for all four); the tool tip keeps the whole list too, for a button
    // squeezed narrower than that, which shortens its lines as it paints.
    for (SportTypePushButton* button : typeButtons()) {
        const QString full = sensorList(button);
        button->setToolTip(full);
        button->setText(full);
    }
    // The row is as tall as the tallest list with its title needs; never
    // below the buttons' own minimum.
    int height = 85;
    // Measured after titles and texts are set, since the hints depend on them. A second loop
    // applies the height because the maximum is known only once all four have been asked.
    for (SportTypePushButton* button : typeButtons())
        height = qMax(height, button->sizeHint().height());
    for (SportTypePushButton* button : typeButtons())
        button->setMinimumHeight(height);
}

void SportAddWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The order matters little for the labels, but retranslate() has to come last: it measures
        // the buttons with their final texts.
        retranslateUi();
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SportAddWidget::onBeginUpdate() {
    // Blocks this widget, not its children: the line edit still emits textChanged, but the
    // sportNameChanged it is connected to is not sent. The previous state is kept so that a widget
    // blocked by someone else stays blocked after the update.
    m_blockedBefore = blockSignals(true);
}

void SportAddWidget::onEndUpdate() {
    blockSignals(m_blockedBefore);
}

QList<SportTypePushButton*> SportAddWidget::typeButtons() const {
    return {m_buttonRunning, m_buttonCycling, m_buttonSwimming, m_buttonOther};
}

QString SportAddWidget::sportNameText() const {
    return m_lineEditName->text();
}

// Also used in reverse by sportType() to find the button of a type. A button that is none of the
// first three, even null, counts as other.
int SportAddWidget::typeOf(const QPushButton* button) const {
    if (button == m_buttonRunning)
        return SportTypeRunning;
    if (button == m_buttonCycling)
        return SportTypeCycling;
    if (button == m_buttonSwimming)
        return SportTypeSwimming;
    return SportTypeOther;
}

void SportAddWidget::toggled(bool checked) {
    auto* clicked = qobject_cast<QPushButton*>(sender());
    const QList<SportTypePushButton*> buttons = typeButtons();
    QList<bool> blockedBefore;
    // Without the block each setChecked below would call this slot again. The former states are
    // stored by position and put back in the same order.
    for (SportTypePushButton* button : buttons)
        blockedBefore.append(button->blockSignals(true));
    // With running on, a click on cycling arrives as true and switches running off. A second click
    // on cycling arrives as false and switches it on again, and its type is then reported once
    // more.
    if (clicked) {
        if (checked) {
            for (SportTypePushButton* button : buttons) {
                if (button != clicked)
                    button->setChecked(false);
            }
        } else {
            // One type stays chosen: a click on the chosen one keeps it.
            clicked->setChecked(true);
        }
    }
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->blockSignals(blockedBefore.at(i));
    // Stays -1 if no button is on, which can only be found when the call did not come from a
    // button.
    int type = -1;
    for (SportTypePushButton* button : buttons) {
        if (button->isChecked()) {
            type = typeOf(button);
            break;
        }
    }
    emit sportTypeChanged(type);
}

void SportAddWidget::sportName(QString value, int maxLength) {
    beginUpdate();
    // setText moves the cursor to the end, which would disturb typing in the middle of a name, as
    // each keystroke can come back here through the model. After typing X into "Run" to get "RXun"
    // the cursor is at 2 and is put back there.
    const int cursor = m_lineEditName->cursorPosition();
    // The limit goes first, because the line edit cuts a text to the limit in force when it is
    // set.
    m_lineEditName->setMaxLength(maxLength);
    m_lineEditName->setText(value);
    m_lineEditName->setCursorPosition(cursor);
    endUpdate();
}

void SportAddWidget::sportIcon(QPixmap pixmap) {
    beginUpdate();
    m_sportIconPushButton->setIcon(QIcon(pixmap));
    endUpdate();
}

void SportAddWidget::sportType(int type) {
    beginUpdate();
    for (SportTypePushButton* button : typeButtons()) {
        // beginUpdate alone is not enough, since the buttons would still reach toggled().
        // Switching the old choice off would arrive there as a click on the chosen button and
        // switch it straight on again. A type that no button stands for leaves all four off.
        const bool before = button->blockSignals(true);
        button->setChecked(typeOf(button) == type);
        button->blockSignals(before);
    }
    endUpdate();
}
