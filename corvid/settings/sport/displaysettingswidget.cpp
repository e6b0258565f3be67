/*
 * Builds the page once in the constructor and refills it through setData, which hands each view to
 * the editor at the same position. Changes travel the other way: an editor's dataChanged and a
 * click on the check box are passed on as this widget's own signals, and nothing is stored here.
 * The translated texts are set in one place, so construction and a language change share the same
 * path.
 */
#include "corvid/settings/sport/displaysettingswidget.h"

#include "corvid/settings/logo/pixmapwidget.h"
#include "corvid/settings/sport/trainingviewwidget.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"
#include "corvid/settings/widgets/trainingviewlayout.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QSizePolicy>
#include <QVBoxLayout>

DisplaySettingsWidget::DisplaySettingsWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DisplaySettingsWidget"));
    setWindowTitle(QStringLiteral("Form"));
    // The outer grid holds the band in row 0, the editors in row 1 and the check box in row 2. Row
    // 3 and column 1 stay empty and take the stretch, which keeps the content at the top left when
    // the page grows.
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    auto* verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pageTextLabel = new QLabel(this);
    m_pageTextLabel->setObjectName(QStringLiteral("labelPageText"));
    verticalLayout->addWidget(m_pageTextLabel);
    // The text and the unit's picture stand in a band above the views; the
    // text says the picture is on its right.
    const TrainingViewLayout::Band band = TrainingViewLayout::band(this);
    band.layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_textLabel = band.text;
    m_rowsLabel = band.rows;
    m_watchLayout = band.picture;
    verticalLayout->addLayout(band.layout);
    gridLayout->addLayout(verticalLayout, 0, 0);

    // Two rows of three cells in the size the settings window's sheet gives
    // the editors; what width is left stays to their right.
    auto* gridLayout2 = new QGridLayout;
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    for (int i = 0; i < kEditors; ++i) {
        auto* editor = new TrainingViewWidget(this);
        // Object names count from 1 but ids from 0: trainingView1 has id 0 and shows
        // data.views.at(0).
        editor->setObjectName(QStringLiteral("trainingView%1").arg(i + 1));
        editor->setId(i);
        // A sport with fewer views leaves their places empty: the band
        // above keeps the width of three cells.
        QSizePolicy policy = editor->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        editor->setSizePolicy(policy);
        connect(editor, &TrainingViewWidget::dataChanged, this,
                &DisplaySettingsWidget::trainingViewChanged);
        m_editors.append(editor);
    }
    // The list is copied element by element because a QList of a derived pointer type does not
    // convert to QList<QWidget*>.
    TrainingViewLayout::placeCells(gridLayout2, QList<QWidget*>(m_editors.begin(), m_editors.end()),
                                   QSize(kCellWidth, kCellHeight));
    gridLayout->addLayout(gridLayout2, 1, 0);

    auto* horizontalLayout2 = new QHBoxLayout;
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_showNumbers = new TextWrapCheckbox(this);
    m_showNumbers->setObjectName(QStringLiteral("checkBoxShowNumbers"));
    horizontalLayout2->addWidget(m_showNumbers);
    m_showNumbersLabel = new QLabel(this);
    m_showNumbersLabel->setObjectName(QStringLiteral("labelShowViewNumbers"));
    m_showNumbersLabel->setWordWrap(true);
    horizontalLayout2->addWidget(m_showNumbersLabel, 1);
    gridLayout->addLayout(horizontalLayout2, 2, 0);
    gridLayout->setRowStretch(3, 1);
    gridLayout->setColumnStretch(1, 1);

    // clicked comes from the user only; the setChecked call in setData does not raise it, so a
    // refill is not reported as a change.
    connect(m_showNumbers, &QCheckBox::clicked, this,
            &DisplaySettingsWidget::on_checkBoxShowNumbers_clicked);
    // Needs every label and the check box to exist already, since it writes to them without a null
    // test.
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
    // The event still goes to the base class afterwards, so QWidget's own handling is kept.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// With four views, editors 0 to 3 are shown and filled while 4 and 5 are hidden. A hidden editor
// keeps its former content until a later call gives it a view again.
void DisplaySettingsWidget::setData(const DisplaySettingsData& data) {
    for (int i = 0; i < kEditors; ++i) {
        TrainingViewWidget* editor = m_editors.at(i);
        editor->setVisible(i < data.views.size());
        if (i < data.views.size())
            editor->setData(data.views.at(i));
    }
    m_showNumbers->setChecked(data.showNumbers);
    // The value is set before hiding, so showNumbersCheckBox() still reports the loaded state
    // although neither the box nor its label is on screen.
    m_showNumbers->hide();
    m_showNumbersLabel->hide();
}

void DisplaySettingsWidget::trainingViewChanged(int viewId, DisplaySettings ds) {
    emit trainingViewDataChanged(viewId, ds);
}

void DisplaySettingsWidget::on_checkBoxShowNumbers_clicked(bool checked) {
    emit showViewNumbersChanged(checked);
}
