#include "corvid/settings/display/displaywidget.h"

#include "corvid/settings/display/trainingviewwidgetext.h"
#include "corvid/settings/logo/pixmapwidget.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"
#include "corvid/settings/widgets/trainingviewlayout.h"
#include "corvid/ui/clickablelabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QSizePolicy>
#include <QWheelEvent>

#include <algorithm>

DisplayWidget::DisplayWidget(QWidget* parent) : View(parent) {
    setupUi();
    retranslateUi();
    for (int i = 0; i < m_editors.size(); ++i) {
        TrainingViewWidgetExt* editor = m_editors.at(i);
        editor->setId(i);
        connect(editor, &TrainingViewWidgetExt::dataChanged, this, &DisplayWidget::onViewUpdated);
        connect(editor, &TrainingViewWidgetExt::addButtonClicked, this, &DisplayWidget::addButtonClicked);
        connect(editor, &TrainingViewWidgetExt::deleteButtonClicked, this,
                &DisplayWidget::onViewDeleteButtonClicked);
    }
    connect(m_nameLabel, &ClickableLabel::clicked, this, &DisplayWidget::backClicked);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &DisplayWidget::on_verticalScrollBar_valueChanged);
    m_watchLayout->setPixmap(QPixmap(QStringLiteral(":/res/finch.png")));
    m_pageTextLabel->hide();
    m_showNumbers->hide();
    m_scrollContents->installEventFilter(this);
}

DisplayWidget::~DisplayWidget() = default;

void DisplayWidget::setupUi() {
    setObjectName(QStringLiteral("DisplayWidget"));
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    auto* header = new QHBoxLayout;
    m_nameLabel = new ClickableLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setCursor(Qt::PointingHandCursor);
    m_bikeNameLabel = new QLabel(this);
    m_bikeNameLabel->setObjectName(QStringLiteral("labelBikeName"));
    header->addWidget(m_nameLabel);
    header->addWidget(m_bikeNameLabel);
    header->addStretch(1);
    gridLayout->addLayout(header, 0, 0, 1, 3);

    m_pageTextLabel = new QLabel(this);
    m_pageTextLabel->setObjectName(QStringLiteral("labelPageText"));
    gridLayout->addWidget(m_pageTextLabel, 1, 0, 1, 3);

    // The text and the unit's picture stand in a band above the views; the
    // text says the picture is on its right.
    const TrainingViewLayout::Band band = TrainingViewLayout::band(this);
    m_textLabel = band.text;
    m_rowsLabel = band.rows;
    m_watchLayout = band.picture;
    gridLayout->addLayout(band.layout, 2, 0, 1, 2);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollContents = new QWidget;
    m_scrollContents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    auto* cells = new QGridLayout(m_scrollContents);
    cells->setObjectName(QStringLiteral("gridLayout_2"));
    for (int i = 0; i < kEditors; ++i) {
        auto* editor = new TrainingViewWidgetExt(m_scrollContents);
        editor->setObjectName(QStringLiteral("trainingView%1").arg(i + 1));
        m_editors.append(editor);
    }
    // The size the settings window's sheet gives the editors. 10 px from the
    // top and bottom edges, as between the rows: the scroll area below shows
    // exactly two rows, and a scrolled row lines up with its top. At the
    // sides the cells line up with the text above.
    TrainingViewLayout::placeCells(cells, QList<QWidget*>(m_editors.begin(), m_editors.end()),
                                   QSize(kCellWidth, kCellHeight));
    cells->setContentsMargins(0, TrainingViewLayout::kSpacing, 0, TrainingViewLayout::kSpacing);
    m_scrollArea->setWidget(m_scrollContents);
    // Three cells abreast, and two rows in sight at a time: a taller area
    // would show a third row cut at its foot. The scroll bar stands beside
    // the cells, and what width is left stays to their right, the band
    // above as wide as the cells and the bar.
    m_scrollArea->setFixedSize(TrainingViewLayout::cellsSize(QSize(kCellWidth, kCellHeight), 2) +
                               QSize(0, 2 * TrainingViewLayout::kSpacing));
    gridLayout->addWidget(m_scrollArea, 3, 0);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_scrollBar->setMaximum(1);
    m_scrollBar->setPageStep(1);
    // Hidden while all views are in sight, it keeps its room: the band above
    // stays as wide, and the picture at its right end stays in its place.
    QSizePolicy barPolicy = m_scrollBar->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    m_scrollBar->setSizePolicy(barPolicy);
    gridLayout->addWidget(m_scrollBar, 3, 1);

    m_showNumbers = new TextWrapCheckbox(this);
    m_showNumbers->setObjectName(QStringLiteral("checkBoxShowNumbers"));
    gridLayout->addWidget(m_showNumbers, 4, 0, 1, 3);
    gridLayout->setRowStretch(5, 1);
    gridLayout->setColumnStretch(2, 1);
}

void DisplayWidget::retranslateUi() {
    m_nameLabel->setText(tr("Equipment >"));
    if (m_bikeNameLabel->text().isEmpty())
        m_bikeNameLabel->setText(tr("Bike 1"));
    m_pageTextLabel->setText(tr("Display settings"));
    m_textLabel->setText(tr("Below you can see the training views that you can set in the training computer. "
                            "The picture on the right shows the order of items on the training computer "
                            "display."));
    m_rowsLabel->setText(QStringLiteral("\n\n1. -->\n2. -->\n\n3.& 4. -->"));
    m_showNumbers->setText(tr("Show view numbers when changing training view"));
}

void DisplayWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
    }
    View::changeEvent(event);
}

void DisplayWidget::modelName(QString name) {
    m_modelName = name;
}

void DisplayWidget::bikeName(QString name) {
    m_bikeNameLabel->setText(name);
}

void DisplayWidget::data(const Data* data) {
    const auto* given = qobject_cast<const DisplayData*>(data);
    if (!given)
        return;
    beginUpdate();
    m_shown.reset(new DisplayData(*given));
    if (m_shown->hasCurrent()) {
        const BikeDisplay& bike = m_shown->bikes.at(m_shown->currentIndex);
        const int n = bike.views.size();
        const int lower = int(std::min<unsigned int>(bike.lowerBound, kEditors + 1));
        const int upper = int(std::min<unsigned int>(bike.upperBound, kEditors + 1));
        for (int i = 0; i < kEditors; ++i) {
            TrainingViewWidgetExt* editor = m_editors.at(i);
            if (i < n) {
                editor->data(bike.views.at(i));
                editor->deleteButtonVisible(i >= lower);
                editor->addButtonVisible(false);
                editor->show();
            } else if (i == n && lower < upper && n < kEditors) {
                editor->addButtonVisible(true);
                editor->setVisible(n < upper);
            } else {
                editor->deleteButtonVisible(false);
                editor->hide();
            }
        }
        m_scrollBar->setVisible(n >= 6);
        m_scrollBar->setMaximum(std::max(0, n / 3 - 1));
        // A smaller maximum pulls the bar back; the row follows it, or the
        // next wheel turn would start from a row that no longer exists.
        m_scrollRow = m_scrollBar->value();
        scrollContents(m_scrollRow);
    }
    endUpdate();
}

int DisplayWidget::senderPosition() const {
    return m_editors.indexOf(qobject_cast<TrainingViewWidgetExt*>(sender()));
}

void DisplayWidget::onViewUpdated() {
    if (!m_shown || isUpdating() || !m_shown->hasCurrent())
        return;
    const int position = senderPosition();
    QList<DisplayView>& views = m_shown->bikes[m_shown->currentIndex].views;
    if (position < 0 || position >= views.size())
        return;
    views[position] = m_editors.at(position)->view();
    emit dataChanged(m_shown.get());
}

void DisplayWidget::onViewDeleteButtonClicked() {
    if (!m_shown || isUpdating() || !m_shown->hasCurrent())
        return;
    const int position = senderPosition();
    if (position >= 0)
        emit deleteButtonClicked(position);
}

void DisplayWidget::on_verticalScrollBar_valueChanged(int value) {
    if (isUpdating())
        return;
    scrollContents(value);
    update();
    m_scrollRow = value;
}

void DisplayWidget::scrollContents(int row) {
    const int first = row * 3;
    if (first >= 0 && first < m_editors.size())
        m_scrollArea->ensureWidgetVisible(m_editors.at(first), 10, 10);
    const int next = first + 3;
    if (next >= 0 && next < m_editors.size())
        m_scrollArea->ensureWidgetVisible(m_editors.at(next), 10, 10);
    m_scrollArea->update();
}

bool DisplayWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollContents && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        m_scrollBar->setValue(delta <= 0 ? m_scrollRow + 1 : m_scrollRow - 1);
        return true;
    }
    return View::eventFilter(watched, event);
}
