/*
 * Shows the sports as buttons in a list view, with the add button last, and reports clicks as
 * positions in the list. update takes buttons from a pool, fills m_shown and hands them to the
 * list view, whose added and removed signals connect and disconnect their clicks. The click slots
 * look the sender up in m_shown, so that list must be complete before the view gets its widgets.
 * Positions never include the add button.
 */
#include "corvid/settings/sport/sportlistwidget.h"

#include "corvid/ground/constants.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"

#include <QEvent>
#include <QIcon>
#include <QStyleOptionButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The delete picture, gray or lit while hovered; the style's close picture
// where the program carries none, so that the button is never invisible.
QIcon sportListDeleteIcon(const QWidget* widget, bool active) {
    QIcon icon(active ? QStringLiteral(":/res/Delete.png")
                      : QStringLiteral(":/res/Delete_gray.png"));
    // An icon made from a file that does not exist need not be null, so the test is whether it has
    // any size to offer.
    if (icon.availableSizes().isEmpty())
        icon = widget->style()->standardIcon(QStyle::SP_TitleBarCloseButton);
    return icon;
}
} // namespace

SportListWidget::SportListWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SportListWidget"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    const int margin = style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    const int bottom = style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    layout->setContentsMargins(20, 14, margin, bottom);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("sportListLabel"));
    m_label->setMinimumSize(0, 20);
    // 16777215 is Qt's largest widget size, so the width is unlimited, while equal minimum and
    // maximum heights fix the label at 20 pixels.
    m_label->setMaximumSize(16777215, 20);
    layout->addWidget(m_label);
    m_listView = new ListViewWidget(this);
    m_listView->setObjectName(QStringLiteral("listViewWidget"));
    layout->addWidget(m_listView);
    // Connects the on_listViewWidget_ slots by the child's object name. It must come after the
    // list view is named, and renaming either side breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(this);

    m_addButton =
        new CustomPushButton(m_listView, QString(), QIcon(QStringLiteral(":/res/add.png")),
                             QSize(50, 50), QIcon(), QSize(), false);
    m_addButton->setCursor(Qt::PointingHandCursor);
    connect(m_addButton, &QPushButton::clicked, this, &SportListWidget::addSportClicked);
    // Captions first: update measures the add button's text for the cell width.
    retranslate();
    // With no sports this puts the add button alone into the list.
    update({}, {}, 0);
}

SportListWidget::~SportListWidget() {
    // Shown buttons are the list's children; deleting them here takes them
    // off the list before it goes.
    for (const QPointer<CustomPushButton>& button : m_pool)
        delete button.data();
}

void SportListWidget::retranslate() {
    m_label->setText(tr("Sport Profile List"));
    m_addButton->setText(tr("Add sport"));
}

void SportListWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SportListWidget::keyPressEvent(QKeyEvent* event) {
    // Emitted before the base class handles the event, so a directly connected receiver sees the
    // key first.
    emit buttonPressed(event);
    QWidget::keyPressEvent(event);
}

void SportListWidget::update(QList<QString> names, QList<QImage> pixmaps, int presetSportsCount) {
    beginUpdate();
    m_shown.clear();
    // The shorter list decides: three names and two pictures give two buttons.
    const int n = std::min(names.size(), pixmaps.size());
    for (int i = 0; i < n; ++i) {
        const QIcon icon(QPixmap::fromImage(pixmaps.at(i)));
        // Sport i takes pool place i. The pool does not shrink, so after a shorter list the spare
        // buttons wait for a longer one.
        CustomPushButton* button = i < m_pool.size() ? m_pool.at(i).data() : nullptr;
        if (button) {
            button->setText(names.at(i));
            button->setIcon(icon);
        } else {
            button = new CustomPushButton(nullptr, names.at(i), icon, QSize(0, 0), QIcon(),
                                          QSize(16, 16), false);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &CustomPushButton::extraButtonActiveChanged, this,
                    &SportListWidget::buttonExtraButtonActiveChanged);
            m_pool.append(button);
        }
        // A reused button may still carry the lit picture from an earlier hover, so it is set back
        // to gray.
        button->extraButtonIcon(sportListDeleteIcon(this, false));
        // Presets come first and cannot be deleted, nor can a sport that is the only one. With 2
        // presets and 4 sports, buttons 2 and 3 get the delete button; with no presets and 1
        // sport, none does.
        button->extraButtonVisible(i >= presetSportsCount && n >= 2);
        m_shown.append(button);
    }
    QList<QWidget*> items;
    for (CustomPushButton* button : m_shown)
        items.append(button);
    // Goes into the view's list but not into m_shown, which keeps reported positions equal to
    // sport positions.
    items.append(m_addButton);
    // m_shown has to be filled by now, as the added slot ignores a button it does not find there.
    m_listView->setWidgets(items);
    updateCellSize(items);
    endUpdate();
}

void SportListWidget::updateCellSize(const QList<QWidget*>& items) {
    // Every cell as wide as the longest caption needs, never narrower than
    // the standard cell: a sport's name is shown whole.
    const QSize standard = CorvidConstants::listCellSize;
    int width = standard.width();
    for (QWidget* item : items) {
        // The cast holds because update passes nothing but CustomPushButton objects.
        const auto* button = static_cast<const CustomPushButton*>(item);
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = QRect(QPoint(0, 0), standard);
        // What the style takes for its border at the standard width. If that were 200 with 188
        // left for contents, the frame is 12, and a caption of 210 needs 210 + 12 + 4 = 226.
        const int frame =
            standard.width() - button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        width = std::max(width, button->fontMetrics().horizontalAdvance(button->text()) + frame + 4);
    }
    m_listView->cellSize(QSize(width, standard.height()));
}

// Compares addresses only, so a null sender simply gives -1.
int SportListWidget::shownIndexOf(QObject* object) const {
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i) == object)
            return i;
    return -1;
}

void SportListWidget::on_listViewWidget_added(QWidget* widget) {
    auto* button = qobject_cast<CustomPushButton*>(widget);
    // The add button is left out because the constructor has already connected its click.
    if (!button || button == m_addButton || shownIndexOf(button) < 0)
        return;
    // A button can be added again on every refresh; UniqueConnection keeps one click from being
    // reported twice.
    connect(button, &QPushButton::clicked, this, &SportListWidget::buttonClicked,
            Qt::UniqueConnection);
    connect(button, &CustomPushButton::extraButtonClicked, this,
            &SportListWidget::buttonExtraButtonClicked, Qt::UniqueConnection);
    // Taking a button off the list cut all its connections to this view,
    // the hover of its delete button among them.
    connect(button, &CustomPushButton::extraButtonActiveChanged, this,
            &SportListWidget::buttonExtraButtonActiveChanged, Qt::UniqueConnection);
}

void SportListWidget::on_listViewWidget_removed(QWidget* widget) {
    // Cuts every connection from the button to this widget, so a pooled button reports nothing
    // until it is added again.
    if (widget)
        disconnect(widget, nullptr, this, nullptr);
}

void SportListWidget::buttonClicked() {
    // The position is looked up at the click and not stored in the button, since a refresh may
    // give the button another sport.
    const int index = shownIndexOf(sender());
    if (index >= 0)
        emit sportClicked(index);
}

void SportListWidget::buttonExtraButtonClicked() {
    const int index = shownIndexOf(sender());
    if (index >= 0)
        emit sportClickedDelete(index);
}

void SportListWidget::buttonExtraButtonActiveChanged(bool active) {
    auto* button = qobject_cast<CustomPushButton*>(sender());
    // A pooled button that is not shown keeps its picture; update sets it when the button is used
    // again.
    if (!button || shownIndexOf(button) < 0)
        return;
    button->extraButtonIcon(sportListDeleteIcon(this, active));
}

int SportListWidget::checkedIndex() const {
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i)->isChecked())
            return i;
    return -1;
}

void SportListWidget::setAddEnabled(bool enabled) {
    m_addButton->setEnabled(enabled);
}

void SportListWidget::setAddVisible(bool visible) {
    m_addButton->setVisible(visible);
}
