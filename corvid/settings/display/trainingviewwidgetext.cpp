/*
 * Builds the editor of one training view as a stack of two pages, page 0 with the controls and
 * page 1 with the add button, and keeps a copy of the shown view in m_view. data() fills the
 * controls between beginUpdate() and endUpdate(); a change by the user runs through
 * onViewUpdated(), which writes the controls back into m_view and emits dataChanged() with the
 * whole view. The page is switched separately: data() does not turn to the controls,
 * addButtonVisible(false) does.
 */
#include "corvid/settings/display/trainingviewwidgetext.h"

#include "corvid/ui/tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>

TrainingViewWidgetExt::TrainingViewWidgetExt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrainingViewWidgetExt"));
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_states = new QStackedWidget(this);
    m_states->setObjectName(QStringLiteral("statesWidget"));
    gridLayout->addWidget(m_states, 0, 0);

    // Made without a parent: addWidget() below hands the page to the stack, which then owns it.
    auto* pageControls = new QWidget;
    pageControls->setObjectName(QStringLiteral("pageControls"));
    auto* gridLayout3 = new QGridLayout(pageControls);
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout3->setSpacing(0);
    gridLayout3->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(pageControls);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShadow(QFrame::Raised);
    gridLayout3->addWidget(frame, 0, 0);
    auto* gridLayout2 = new QGridLayout(frame);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout2->setSpacing(0);
    gridLayout2->setContentsMargins(6, 3, 5, 0);
    m_enabledBox = new QCheckBox(frame);
    m_enabledBox->setObjectName(QStringLiteral("chkTrainingViewEnabled"));
    m_enabledBox->setChecked(true);
    m_enabledBox->setMaximumHeight(16);
    // Rows of neighbouring editors stay in line whether or not the box is
    // offered.
    QSizePolicy boxPolicy = m_enabledBox->sizePolicy();
    boxPolicy.setRetainSizeWhenHidden(true);
    m_enabledBox->setSizePolicy(boxPolicy);
    gridLayout2->addWidget(m_enabledBox, 0, 0, 1, 2);
    gridLayout2->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_deleteButton = new QPushButton(frame);
    m_deleteButton->setObjectName(QStringLiteral("deleteTrainingViewButton"));
    m_deleteButton->setMaximumSize(16, 16);
    // Its pictures, grey and red while pointed at or pressed, come from the
    // settings window's sheet alone: an icon would be drawn over them.
    m_deleteButton->setFlat(true);
    gridLayout2->addWidget(m_deleteButton, 0, 3);
    auto* gridLayout5 = new QGridLayout;
    gridLayout5->setObjectName(QStringLiteral("gridLayout_5"));
    gridLayout5->setVerticalSpacing(4);
    gridLayout5->setContentsMargins(0, 4, 0, 0);
    for (int k = 0; k < kRows; ++k) {
        auto* label = new QLabel(QStringLiteral("%1.").arg(k + 1), frame);
        label->setObjectName(QStringLiteral("lblParam%1").arg(k + 1));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMinimumWidth(k == kRows - 1 ? 12 : 6);
        label->setFont(Tools::textFont(2));
        // The hint is measured in the font set just above, so the order matters; the width ends up
        // as the larger of the fixed minimum and what the number needs.
        label->setMinimumWidth(qMax(label->minimumWidth(), label->sizeHint().width()));
        auto* combo = new QComboBox(frame);
        combo->setObjectName(QStringLiteral("cmbParam%1").arg(k + 1));
        // The editor's width is fixed: the measurement names fit it in the
        // small text font, and the combo box takes what the number leaves
        // instead of squeezing the number.
        combo->setFont(Tools::textFont(2));
        QSizePolicy comboPolicy = combo->sizePolicy();
        comboPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
        combo->setSizePolicy(comboPolicy);
        gridLayout5->addWidget(label, k, 0);
        gridLayout5->addWidget(combo, k, 1);
        m_labels.append(label);
        m_combos.append(combo);
    }
    gridLayout5->setColumnStretch(1, 1);
    gridLayout2->addLayout(gridLayout5, 1, 0, 1, 4);
    gridLayout2->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    m_states->addWidget(pageControls);

    auto* pageAddDisplay = new QWidget;
    pageAddDisplay->setObjectName(QStringLiteral("pageAddDisplay"));
    auto* gridLayout4 = new QGridLayout(pageAddDisplay);
    gridLayout4->setObjectName(QStringLiteral("gridLayout_4"));
    // The 80 px picture and its caption share the cell's fixed height.
    gridLayout4->setContentsMargins(0, 4, 0, 4);
    gridLayout4->setSpacing(2);
    m_addButton = new QPushButton(pageAddDisplay);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setFlat(true);
    gridLayout4->addWidget(m_addButton, 0, 0);
    m_addLabel = new QLabel(pageAddDisplay);
    m_addLabel->setObjectName(QStringLiteral("labelAddDisplay"));
    m_addLabel->setAlignment(Qt::AlignCenter);
    gridLayout4->addWidget(m_addLabel, 1, 0);
    m_states->addWidget(pageAddDisplay);
    // A new editor starts as the add cell and stays so until addButtonVisible(false) is called.
    m_states->setCurrentIndex(1);
    retranslateUi();

    // Connected only after the controls are set up, so the setChecked(true) above does not come
    // back as an edit.
    for (QComboBox* combo : m_combos)
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &TrainingViewWidgetExt::onViewUpdated);
    connect(m_enabledBox, &QCheckBox::toggled, this, &TrainingViewWidgetExt::onViewUpdated);
    // Passed on without an id: a receiver with several editors has to find out which one sent it.
    connect(m_deleteButton, &QPushButton::clicked, this,
            &TrainingViewWidgetExt::deleteButtonClicked);
    connect(m_addButton, &QPushButton::clicked, this, &TrainingViewWidgetExt::addButtonClicked);
    // Replaces the plain caption from retranslateUi() by the numbered one; with m_id still -1 it
    // reads number 0 until setId() is called.
    retranslate();
}

void TrainingViewWidgetExt::retranslateUi() {
    m_enabledBox->setText(tr("Training View"));
    m_deleteButton->setText(QString());
    m_addButton->setText(QString());
    m_addLabel->setText(tr("Add Display"));
}

void TrainingViewWidgetExt::retranslate() {
    // m_id counts from 0 and the caption from 1: id 2 reads "Training view 3".
    m_enabledBox->setText(tr("Training view %1").arg(m_id + 1));
}

void TrainingViewWidgetExt::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Has to follow retranslateUi(), which has just set the caption without its number.
        retranslate();
    }
    QWidget::changeEvent(event);
}

void TrainingViewWidgetExt::onBeginUpdate() {
    // Blocks only what this editor itself emits; the controls inside it still signal, which is why
    // onViewUpdated() checks isUpdating() as well. The former state is kept so that a caller's own
    // block outlasts the update.
    m_signalsWereBlocked = blockSignals(true);
}

void TrainingViewWidgetExt::onEndUpdate() {
    blockSignals(m_signalsWereBlocked);
}

void TrainingViewWidgetExt::data(DisplayView view) {
    beginUpdate();
    m_view = view;
    m_enabledBox->setVisible(view.checkBoxShown);
    m_enabledBox->setChecked(view.enabled);
    for (int k = 0; k < kRows; ++k) {
        m_combos.at(k)->setEnabled(view.enabled);
        m_labels.at(k)->setEnabled(view.enabled);
    }
    const int count = view.elements.size();
    // Rows past the fourth stay in the view but have no selector.
    for (int k = 0; k < kRows; ++k) {
        QComboBox* combo = m_combos.at(k);
        QLabel* label = m_labels.at(k);
        // Refilling moves the current index, to -1 and then to 0. Without the check in
        // onViewUpdated() these passing values would land in m_view in place of the chosen ones.
        combo->clear();
        if (k >= count) {
            combo->hide();
            label->hide();
            continue;
        }
        const DisplayElement& element = view.elements.at(k);
        combo->addItems(element.choice.names);
        combo->setCurrentIndex(element.choice.index);
        // For a row with an element this replaces the state taken from view.enabled above.
        combo->setEnabled(element.choice.usable);
        label->setEnabled(element.choice.usable);
        combo->setVisible(element.shown);
        label->setVisible(element.shown);
    }
    endUpdate();
}

void TrainingViewWidgetExt::onViewUpdated() {
    if (isUpdating())
        return;
    m_view.enabled = m_enabledBox->isChecked();
    // Both bounds count: with two elements only rows 0 and 1 are read; with six, rows 0 to 3 are
    // read and elements 4 and 5 go out as they came in.
    for (int k = 0; k < kRows && k < m_view.elements.size(); ++k)
        m_view.elements[k].choice.index = m_combos.at(k)->currentIndex();
    emit dataChanged(m_view);
}

void TrainingViewWidgetExt::deleteButtonVisible(bool visible) {
    m_deleteButton->setVisible(visible);
}

void TrainingViewWidgetExt::addButtonVisible(bool visible) {
    // The indexes follow the order in which the constructor added the pages.
    m_states->setCurrentIndex(visible ? 1 : 0);
}

void TrainingViewWidgetExt::checkBoxVisible(bool visible) {
    // Holds until the next data(), which sets the box from checkBoxShown again.
    m_enabledBox->setVisible(visible);
}

void TrainingViewWidgetExt::setId(int id) {
    m_id = id;
    retranslate();
}
