/*
 * Shows the exercises sorted by start and turns clicks into signals that carry one flag per
 * exercise. Data comes in through the source-updated slots, which rebuild the table and remember
 * in the row map which list position each row shows; the buttons and the view-updated slots read
 * the check boxes back through that map. A separate table above serves as the header and passes
 * its column widths down. Two filling flags are raised while the program itself writes to the
 * widgets, so that its own changes are not reported as the user's.
 */
#include "corvid/settings/training/trainingdatawidget.h"

#include "corvid/settings/widgets/textwrapcheckbox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

// The time of a row's start, kept beside its text so that a new format
// rewrites it without reading the old text back.
constexpr int kTrainingStartRole = Qt::UserRole;

// The flags leave out selecting, editing and checking, so the cell can be clicked but not changed
// by the user.
QTableWidgetItem* trainingDataCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

TrainingDataWidget::TrainingDataWidget(QWidget* parent)
    : QWidget(parent), m_timeFormat(systemTimeFormat()) {
    // The signals are connected in setupUi, so the column widths that retranslateUi sets on the
    // header table already reach the lower one.
    setupUi();
    retranslateUi();
}

QString TrainingDataWidget::systemTimeFormat() {
    const QLocale system = QLocale::system();
    QString time = system.timeFormat(QLocale::ShortFormat);
    // The format HH:mm:ss becomes HH:mm; a format without exactly this piece stays as it is.
    time.remove(QStringLiteral(":ss"));
    return system.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

void TrainingDataWidget::setupUi() {
    setObjectName(QStringLiteral("TrainingDataWidget"));
    resize(429, 400);
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    const auto gap = [](int height) {
        return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    };

    m_grid->addItem(gap(6), 0, 0, 1, 2);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_grid->addWidget(m_label, 1, 0, 1, 2);
    m_grid->addItem(gap(6), 2, 0, 1, 2);

    m_eraseOld = new TextWrapCheckbox(this);
    m_eraseOld->setObjectName(QStringLiteral("chkEraseOldTrainings"));
    // Hidden explicitly, so it stays hidden when the page itself is shown.
    m_eraseOld->hide();
    m_grid->addWidget(m_eraseOld, 3, 0, 1, 2);
    m_grid->addItem(gap(4), 4, 0, 1, 2);

    m_tableHeaders = new QTableWidget(this);
    m_tableHeaders->setObjectName(QStringLiteral("tableHeaders"));
    m_tableHeaders->setColumnCount(4);
    m_tableHeaders->setMaximumHeight(23);
    m_tableHeaders->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableHeaders->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableHeaders->verticalHeader()->hide();
    m_tableHeaders->setFocusPolicy(Qt::NoFocus);
    m_tableHeaders->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tableHeaders->horizontalHeader()->setStretchLastSection(true);
    // The table is at most 23 px high and serves only as a header: the header
    // row fits inside its frame instead of running past its bottom.
    m_tableHeaders->horizontalHeader()->setFixedHeight(23 - 2 * m_tableHeaders->frameWidth());
    m_grid->addWidget(m_tableHeaders, 5, 0, 1, 2);

    m_tableTrainings = new QTableWidget(this);
    m_tableTrainings->setObjectName(QStringLiteral("tableTrainings"));
    m_tableTrainings->setColumnCount(4);
    m_tableTrainings->horizontalHeader()->hide();
    m_tableTrainings->verticalHeader()->hide();
    m_tableTrainings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableTrainings->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableTrainings->setFocusPolicy(Qt::NoFocus);
    m_tableTrainings->setShowGrid(false);
    m_tableTrainings->setCornerButtonEnabled(false);
    m_tableTrainings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableTrainings->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tableTrainings->horizontalHeader()->setStretchLastSection(true);
    m_grid->addWidget(m_tableTrainings, 7, 0, 1, 2);
    m_grid->addItem(gap(6), 8, 0, 1, 2);
    // retranslateUi writes through these header items without a null check, so they must exist
    // before it runs.
    for (int column = 0; column < 4; ++column) {
        m_tableHeaders->setHorizontalHeaderItem(column, new QTableWidgetItem);
        m_tableTrainings->setHorizontalHeaderItem(column, new QTableWidgetItem);
    }

    m_buttons = new QHBoxLayout();
    m_buttons->setObjectName(QStringLiteral("hLayoutExercisesSelection"));
    m_buttons->setSpacing(4);
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("chkToggleTrainingsSelection"));
    m_toggle->setEnabled(false);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("btnDeleteSelectedTrainings"));
    m_delete->setEnabled(false);
    m_delete->hide();
    m_export = new QPushButton(this);
    m_export->setObjectName(QStringLiteral("btnExportSelectedTrainings"));
    m_export->setEnabled(false);
    m_buttons->addWidget(m_toggle);
    m_buttons->addWidget(m_delete);
    m_buttons->addWidget(m_export);
    m_grid->addLayout(m_buttons, 9, 0, 1, 2);

    // The upper table is only the lower one's header: it follows the lower
    // one sideways and hands on its section sizes.
    connect(m_tableHeaders->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TrainingDataWidget::onTrainingHeadersSectionResized);
    connect(m_tableTrainings->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TrainingDataWidget::onTrainingsScrollbarValueChanged);
    // The slot has two overloads: the one with an item handles a click on a row, the one without
    // reports a changed check box. QOverload picks the first.
    connect(m_tableTrainings, &QTableWidget::itemClicked, this,
            QOverload<QTableWidgetItem*>::of(&TrainingDataWidget::onTrainingExercisesViewUpdated));
    connect(m_tableTrainings, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem*) { onTrainingExercisesViewUpdated(); });
    // clicked comes from the user and not from setChecked, so a loaded value is not sent back as
    // an edit.
    connect(m_eraseOld, &QCheckBox::clicked, this, &TrainingDataWidget::onTrainingSettingsViewUpdated);
    // Connects the on_..._clicked slots by the object names of the children, so the names given to
    // the three buttons are part of the wiring and the buttons must exist by now. Renaming a
    // button without its slot cuts the connection.
    QMetaObject::connectSlotsByName(this);
}

// Runs at construction and again on a language change. It also sets the widths of the first two
// columns anew, so a width the user gave them is lost at that point.
void TrainingDataWidget::retranslateUi() {
    setWindowTitle(tr("Form"));
    m_label->setText(tr("Training data"));
    const QStringList headers = {QString(), tr("Sport Profile"), tr("Time"), tr("Duration")};
    const QStringList columns = {QString(), tr("Sport"), tr("Time"), tr("Duration")};
    for (int column = 0; column < 4; ++column) {
        m_tableHeaders->horizontalHeaderItem(column)->setText(headers.at(column));
        m_tableTrainings->horizontalHeaderItem(column)->setText(columns.at(column));
    }
    m_tableHeaders->resizeColumnToContents(0);
    // Room for the check boxes below the empty first header.
    m_tableHeaders->setColumnWidth(1, m_tableHeaders->horizontalHeader()->defaultSectionSize() + 15);
    m_delete->setText(tr("Delete selected"));
    m_export->setText(tr("Export selected"));
    updateEraseOldText();
    updateToggleText();
}

void TrainingDataWidget::updateEraseOldText() {
    m_eraseOld->setText(
        tr("Erase over 7 days old trainings from my %1 (if they are transfered to web)").arg(m_deviceName));
}

// State 2 means that the next click clears every row, state 0 that it checks every row.
void TrainingDataWidget::updateToggleText() {
    m_toggle->setText(m_toggleState == 2 ? tr("Clear all") : tr("Select all"));
}

void TrainingDataWidget::setDeviceName(const QString& name) {
    m_deviceName = name;
    updateEraseOldText();
}

// The allowance is kept because updateButtons needs it again when the table is refilled; the
// button needs both the allowance and a checked row.
void TrainingDataWidget::setExportAllowed(bool allowed) {
    m_exportAllowed = allowed;
    m_export->setEnabled(m_exportAllowed && checkedRows() > 0);
}

void TrainingDataWidget::setTimeFormat(const QString& format) {
    // setText raises itemChanged, which would emit a selection change for a rewritten row; the
    // flag holds that back until the texts and the column width are done.
    m_fillingTable = true;
    for (int row = 0; row < m_tableTrainings->rowCount(); ++row) {
        if (QTableWidgetItem* cell = m_tableTrainings->item(row, 2))
            cell->setText(cell->data(kTrainingStartRole).toDateTime().toString(format));
    }
    m_timeFormat = format;
    fitTimeColumn();
    m_fillingTable = false;
}

void TrainingDataWidget::fitTimeColumn() {
    // A long date format would be cut: the column grows to the widest
    // time (the header hands the width on to the table).
    const QFontMetrics metrics(m_tableTrainings->font());
    // A focus margin of 2 px gives 2 * (2 + 1) + 8 = 14 px beside the text.
    const int padding = 2 * (m_tableTrainings->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    int needed = 0;
    for (int row = 0; row < m_tableTrainings->rowCount(); ++row) {
        if (const QTableWidgetItem* cell = m_tableTrainings->item(row, 2))
            needed = qMax(needed, metrics.horizontalAdvance(cell->text()) + padding);
    }
    // The column only grows: a text of 120 px with 14 px of padding widens a column of 100 to 134
    // and leaves one of 150 alone.
    if (needed > m_tableHeaders->columnWidth(2))
        m_tableHeaders->setColumnWidth(2, needed);
}

int TrainingDataWidget::checkedRows() const {
    int checked = 0;
    for (int row = 0; row < m_tableTrainings->rowCount(); ++row) {
        const QTableWidgetItem* box = m_tableTrainings->item(row, 0);
        if (box && box->checkState() == Qt::Checked)
            ++checked;
    }
    return checked;
}

// Translates rows back to list positions. With the row map 2, 0, 1 and only the first row checked,
// flag 2 is set and the result is false, false, true.
QList<bool> TrainingDataWidget::selection() const {
    QList<bool> flags;
    for (int i = 0; i < m_rowMap.size(); ++i)
        flags.append(false);
    // Both sizes bound the loop, because a refill replaces the map before the table has its new
    // rows.
    for (int row = 0; row < m_rowMap.size() && row < m_tableTrainings->rowCount(); ++row) {
        const QTableWidgetItem* box = m_tableTrainings->item(row, 0);
        flags[m_rowMap.at(row)] = box && box->checkState() == Qt::Checked;
    }
    return flags;
}

// One checked row is enough for the toggle button to offer clearing; it offers checking only when
// nothing is checked.
void TrainingDataWidget::updateButtons() {
    const bool anyChecked = checkedRows() > 0;
    m_export->setEnabled(anyChecked && m_exportAllowed);
    m_delete->setEnabled(anyChecked && m_deletable);
    m_toggle->setEnabled(m_tableTrainings->rowCount() > 0);
    m_toggleState = anyChecked ? 2 : 0;
    updateToggleText();
}

void TrainingDataWidget::onTrainingHeadersSectionResized(int logicalIndex, int, int newSize) {
    m_tableTrainings->setColumnWidth(logicalIndex, newSize);
}

void TrainingDataWidget::onTrainingsScrollbarValueChanged(int value) {
    m_tableHeaders->horizontalScrollBar()->setValue(value);
}

void TrainingDataWidget::onTrainingSettingsSourceUpdated(TrainingSettingsData data) {
    m_fillingCheckBox = true;
    m_eraseOld->setChecked(data.eraseOldTraining);
    m_fillingCheckBox = false;
}

// Rebuilds the table from scratch: the scroll position is taken from the old rows, the rows are
// dropped, and new ones are put in sorted order. The flag stays up for the whole rebuild, since
// filling the cells raises itemChanged and would otherwise be reported as a selection made by the
// user.
void TrainingDataWidget::onTrainingExercisesSourceUpdated(TrainingExercisesData data) {
    m_fillingTable = true;
    m_deletable = data.deletable;
    m_delete->setEnabled(m_deletable);

    // The first row wholly or partly below the top edge stays on top.
    int topRow = 0;
    const int visible = m_tableTrainings->viewport()->height();
    for (int row = 0; row < m_tableTrainings->rowCount(); ++row) {
        const int y = m_tableTrainings->rowViewportPosition(row);
        // A row cut by the top edge has a negative position and is passed over: with rows at -10,
        // 20 and 50, row 1 is remembered.
        if (y >= 0 && y < visible) {
            topRow = row;
            break;
        }
    }
    // Must follow the scan above, which needs the old rows. The table deletes its items here, so
    // pointers to them must not be kept.
    m_tableTrainings->setRowCount(0);

    // Oldest first; exercises that start together keep the list's order.
    const QList<TrainingExerciseItem>& exercises = data.exercises;
    QList<int> order;
    for (int i = 0; i < exercises.size(); ++i)
        order.append(i);
    // Sorts positions instead of exercises, so the list's own numbering survives: starts of 10:00,
    // 08:00 and 09:00 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&exercises](int a, int b) {
        return exercises.at(a).start < exercises.at(b).start;
    });
    m_rowMap = order;

    m_tableTrainings->setRowCount(order.size());
    for (int row = 0; row < order.size(); ++row) {
        const TrainingExerciseItem& exercise = exercises.at(order.at(row));
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        box->setCheckState(exercise.checked ? Qt::Checked : Qt::Unchecked);
        m_tableTrainings->setItem(row, 0, box);
        m_tableTrainings->setItem(row, 1, trainingDataCell(exercise.sport));
        QTableWidgetItem* time = trainingDataCell(exercise.start.toString(m_timeFormat));
        time->setData(kTrainingStartRole, exercise.start);
        m_tableTrainings->setItem(row, 2, time);
        m_tableTrainings->setItem(row, 3,
                                  trainingDataCell(exercise.duration.toString(QStringLiteral("h:mm:ss"))));
    }

    fitTimeColumn();
    // A shorter list may no longer have that row; then, as for an empty list, no scrolling is
    // asked for.
    if (topRow < m_tableTrainings->rowCount())
        m_tableTrainings->scrollToItem(m_tableTrainings->item(topRow, 0), QAbstractItemView::PositionAtTop);
    updateButtons();
    m_fillingTable = false;
}

// Column 0 is left out because a click on the box there already toggles it; handling it here too
// would undo the user's mark.
void TrainingDataWidget::onTrainingExercisesViewUpdated(QTableWidgetItem* item) {
    if (m_fillingTable || !item || item->column() == 0)
        return;
    // A click beside the check box toggles it; the change is reported
    // through itemChanged.
    if (QTableWidgetItem* box = m_tableTrainings->item(item->row(), 0))
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TrainingDataWidget::onTrainingExercisesViewUpdated() {
    if (m_fillingTable)
        return;
    emit trainingExercisesSelectionChanged(selection());
}

void TrainingDataWidget::onTrainingSettingsViewUpdated() {
    if (m_fillingCheckBox)
        return;
    TrainingSettingsData data;
    data.eraseOldTraining = m_eraseOld->isChecked();
    data.loaded = false;
    emit trainingSettingsChanged(data);
}

void TrainingDataWidget::onValidationError(TrainingDataValidationError, QString) {}

// Flips the state first, then gives every row the same mark. The flag holds back the signals of
// the single boxes, so 50 rows lead to one selection signal instead of up to 50.
void TrainingDataWidget::on_chkToggleTrainingsSelection_clicked() {
    m_toggleState = m_toggleState == 2 ? 0 : 2;
    updateToggleText();
    m_fillingTable = true;
    const Qt::CheckState state = m_toggleState == 2 ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < m_tableTrainings->rowCount(); ++row) {
        if (QTableWidgetItem* box = m_tableTrainings->item(row, 0))
            box->setCheckState(state);
    }
    m_fillingTable = false;
    emit trainingExercisesSelectionChanged(selection());
}

void TrainingDataWidget::on_btnDeleteSelectedTrainings_clicked() {
    emit deleteTrainingExercises(selection());
}

void TrainingDataWidget::on_btnExportSelectedTrainings_clicked() {
    emit exportTrainingExercises(selection());
}

void TrainingDataWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        setTimeFormat(systemTimeFormat());
    else if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
