#include "corvid/settings/sport/displaysettingswidget.h"

#include "corvid/settings/logo/pixmapwidget.h"
#include "corvid/settings/sport/trainingviewwidget.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"
#include "corvid/ui/tools.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

DisplaySettingsWidget::DisplaySettingsWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DisplaySettingsWidget"));
    setWindowTitle(QStringLiteral("Form"));
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    auto* gridLayout2 = new QGridLayout;
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    for (int i = 0; i < kEditors; ++i) {
        auto* editor = new TrainingViewWidget(this);
        editor->setObjectName(QStringLiteral("trainingView%1").arg(i + 1));
        editor->setMinimumSize(125, 125);
        editor->setMaximumHeight(125);
        editor->setId(i);
        gridLayout2->addWidget(editor, i / 3, i % 3);
        connect(editor, &TrainingViewWidget::dataChanged, this,
                &DisplaySettingsWidget::trainingViewChanged);
        m_editors.append(editor);
    }
    gridLayout2->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    gridLayout2->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    gridLayout->addLayout(gridLayout2, 0, 0);

    auto* verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pageTextLabel = new QLabel(this);
    m_pageTextLabel->setObjectName(QStringLiteral("labelPageText"));
    verticalLayout->addWidget(m_pageTextLabel);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("labelText"));
    m_textLabel->setWordWrap(true);
    // The explanation and the row marks stand in a narrow column beside the
    // views: in the small text font they fit it whole.
    m_textLabel->setFont(Tools::textFont(2));
    verticalLayout->addWidget(m_textLabel);
    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_rowsLabel = new QLabel(this);
    m_rowsLabel->setObjectName(QStringLiteral("labelRows"));
    m_rowsLabel->setFont(Tools::textFont(2));
    horizontalLayout->addWidget(m_rowsLabel);
    m_watchLayout = new PixmapWidget(this);
    m_watchLayout->setObjectName(QStringLiteral("watchLayout"));
    horizontalLayout->addWidget(m_watchLayout, 1);
    verticalLayout->addLayout(horizontalLayout);
    auto* horizontalLayout2 = new QHBoxLayout;
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_showNumbers = new TextWrapCheckbox(this);
    m_showNumbers->setObjectName(QStringLiteral("checkBoxShowNumbers"));
    horizontalLayout2->addWidget(m_showNumbers);
    m_showNumbersLabel = new QLabel(this);
    m_showNumbersLabel->setObjectName(QStringLiteral("labelShowViewNumbers"));
    m_showNumbersLabel->setWordWrap(true);
    horizontalLayout2->addWidget(m_showNumbersLabel, 1);
    verticalLayout->addLayout(horizontalLayout2);
    verticalLayout->addStretch(1);
    // The texts and the picture of the unit stand right of the views.
    gridLayout->addLayout(verticalLayout, 0, 1);
    gridLayout->setRowStretch(1, 1);
    gridLayout->setColumnStretch(1, 1);

    connect(m_showNumbers, &QCheckBox::clicked, this,
            &DisplaySettingsWidget::on_checkBoxShowNumbers_clicked);
    retranslateUi();
    m_watchLayout->setPixmap(QPixmap(QStringLiteral(":res/heron.png")));
    m_pageTextLabel->hide();
}

void DisplaySettingsWidget::retranslateUi() {
    m_pageTextLabel->setText(tr("Display settings"));
    m_textLabel->setText(
        tr("Below you can see the training views that you can set in the training computer. "
           "The picture on the right shows the order of items on the training computer "
           "display."));
    m_rowsLabel->setText(QStringLiteral("1. -->\n2. -->\n3. -->\n4. -->"));
    m_showNumbers->setText(QString());
    m_showNumbersLabel->setText(tr("Show view numbers when changing training view"));
}

void DisplaySettingsWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void DisplaySettingsWidget::setData(const DisplaySettingsData& data) {
    for (int i = 0; i < kEditors; ++i) {
        TrainingViewWidget* editor = m_editors.at(i);
        editor->setVisible(i < data.views.size());
        if (i < data.views.size())
            editor->setData(data.views.at(i));
    }
    m_showNumbers->setChecked(data.showNumbers);
    m_showNumbers->hide();
    m_showNumbersLabel->hide();
}

void DisplaySettingsWidget::trainingViewChanged(int viewId, DisplaySettings ds) {
    emit trainingViewDataChanged(viewId, ds);
}

void DisplaySettingsWidget::on_checkBoxShowNumbers_clicked(bool checked) {
    emit showViewNumbersChanged(checked);
}
