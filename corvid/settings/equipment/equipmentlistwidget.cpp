/*
 * Builds the cells of the bike list and turns clicks in them into list positions. update() takes
 * the names, makes the cells still missing, reuses the others and hands those to show to the list
 * view. An item's position in m_items is the bike's index: buttonClicked() and
 * radioButtonToggled() search for it and emit it, and equipmentIndex() checks the radio button it
 * names. That last step runs with the buttons' signals blocked, so a choice set by the program is
 * not reported as the user's. The cell width follows the first item's caption.
 */
#include "corvid/settings/equipment/equipmentlistwidget.h"

#include "corvid/ground/constants.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QSize>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

EquipmentListItem::EquipmentListItem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EquipmentListItem"));
    resize(80, 100);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);

    auto* top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout"));
    m_pushButton = new CustomPushButton(this);
    m_pushButton->setObjectName(QStringLiteral("pushButton"));
    m_pushButton->setFocusPolicy(Qt::NoFocus);
    // The cell can be wider than this, since updateCellSize() makes room for the caption; the
    // button stays within the standard width.
    m_pushButton->setMaximumWidth(CorvidConstants::listCellSize.width());
    // A push button keeps its one-line height unless told to grow; the bike's
    // picture needs the cell's height above the caption.
    m_pushButton->setSizePolicy(m_pushButton->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Without a size of its own the style's small icon size applies, which
    // shrinks the bike to a speck; an empty size lets the button show the
    // picture as large as it is, as the sport list does.
    m_pushButton->setIconSize(QSize(0, 0));
    top->addWidget(m_pushButton);
    grid->addLayout(top, 0, 0);

    auto* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->setSpacing(0);
    m_radioButton = new QRadioButton(this);
    m_radioButton->setObjectName(QStringLiteral("radioButton"));
    m_radioButton->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(m_radioButton);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    bottom->addWidget(m_label, 1);
    grid->addLayout(bottom, 1, 0);
    grid->setRowStretch(0, 1);
    retranslateUi();
}

void EquipmentListItem::retranslateUi() {
    setWindowTitle(tr("Form"));
    // The bike's name comes back with the list's next update.
    m_pushButton->setText(QString());
    m_radioButton->setText(QString());
    m_label->setText(tr("In use"));
}

void EquipmentListItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Sent after the caption is replaced, because updateCellSize() measures the label's text
        // and would otherwise size the cells for the old language.
        emit retranslated();
    }
    QWidget::changeEvent(event);
}

EquipmentListWidget::EquipmentListWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EquipmentListWidget"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    const int right = style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    const int bottom = style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    layout->setContentsMargins(20, 14, right, bottom);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("labelHeader"));
    m_header->setMinimumHeight(20);
    layout->addWidget(m_header);
    m_listView = new ListViewWidget(this);
    m_listView->setObjectName(QStringLiteral("equipmentList"));
    layout->addWidget(m_listView);
    // Radio buttons exclude each other by themselves only among siblings. Each one here sits in
    // its own item, so the group is what keeps a single bike checked.
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    retranslateUi();
    updateCellSize();
}

EquipmentListWidget::~EquipmentListWidget() {
    // Shown items are the list view's children; deleting them here takes
    // them off the view before it goes.
    for (const QPointer<EquipmentListItem>& item : m_items)
        delete item.data();
}

void EquipmentListWidget::retranslateUi() {
    setWindowTitle(tr("Form"));
    m_header->setText(tr("Equipment list"));
}

void EquipmentListWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// An entry is null once its item was destroyed elsewhere; its position is kept, so callers have to
// check.
QList<EquipmentListItem*> EquipmentListWidget::items() const {
    QList<EquipmentListItem*> all;
    for (const QPointer<EquipmentListItem>& item : m_items)
        all.append(item.data());
    return all;
}

void EquipmentListWidget::update(QList<QString> equipmentNames) {
    beginUpdate();
    QList<QWidget*> shown;
    for (int i = 0; i < equipmentNames.size(); ++i) {
        // A slot whose item is gone is refilled in place, so later bikes keep their index. With 3
        // items made and 5 names, positions 0 to 2 are reused and 3 and 4 created; with 2 names,
        // the third item stays in m_items but not in `shown`.
        EquipmentListItem* item = i < m_items.size() ? m_items.at(i).data() : nullptr;
        if (!item) {
            item = new EquipmentListItem();
            item->pushButton()->setIcon(QIcon(QStringLiteral(":/res/sport_cycling.png")));
            connect(item->pushButton(), &QPushButton::clicked, this, &EquipmentListWidget::buttonClicked);
            connect(item->radioButton(), &QRadioButton::toggled, this, &EquipmentListWidget::radioButtonToggled);
            connect(item, &EquipmentListItem::retranslated, this, &EquipmentListWidget::updateCellSize);
            if (i < m_items.size())
                m_items[i] = item;
            else
                m_items.append(item);
        }
        item->pushButton()->setText(equipmentNames.at(i));
        m_group->addButton(item->radioButton());
        shown.append(item);
    }
    m_listView->setWidgets(shown);
    updateCellSize();
    endUpdate();
}

void EquipmentListWidget::buttonClicked() {
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i) && m_items.at(i)->pushButton() == sender()) {
            emit equipmentClicked(i);
            return;
        }
    }
}

// A switch between bikes toggles two buttons, and only the one turned on is reported. The
// exclusive group has unchecked the old one by then, so one checked item is the normal case; any
// other count gives -1.
void EquipmentListWidget::radioButtonToggled(bool checked) {
    if (!checked)
        return;
    int found = -1;
    int count = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i) && m_items.at(i)->radioButton()->isChecked()) {
            found = i;
            ++count;
        }
    }
    emit equipmentSelected(count == 1 ? found : -1);
}

// An index that matches no item, such as -1, leaves every radio button unchecked.
void EquipmentListWidget::equipmentIndex(int index) {
    beginUpdate();
    // The group is exclusive: a checked button cannot be unchecked through
    // it, so it lets go while the choice is set.
    m_group->setExclusive(false);
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_items.at(i))
            continue;
        QRadioButton* radio = m_items.at(i)->radioButton();
        // Without the block, setChecked() would run radioButtonToggled() and emit
        // equipmentSelected() for a choice that came from outside. The former state is put back,
        // in case the button was blocked already.
        const bool blocked = radio->blockSignals(true);
        radio->setChecked(i == index);
        radio->blockSignals(blocked);
    }
    m_group->setExclusive(true);
    endUpdate();
}

void EquipmentListWidget::updateCellSize() {
    const QSize standard = CorvidConstants::listCellSize;
    int width = standard.width();
    EquipmentListItem* first = m_items.isEmpty() ? nullptr : m_items.first().data();
    if (first) {
        const QFontMetrics metrics(first->label()->font());
        const int needed =
            first->radioButton()->sizeHint().width() + metrics.horizontalAdvance(first->label()->text());
        // Suppose the standard width is 80 and the radio button needs 20: a caption of 50 needs
        // 70, so 85 wins; one of 90 needs 110, which wins. Without items the standard width
        // stands.
        width = std::max(standard.width() + 5, needed);
    }
    m_listView->cellSize(QSize(width, standard.height() + 19));
}
