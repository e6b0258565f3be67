/*
 * Moves sport zones between the model, which stores lower limits, and the page, which shows lower
 * and upper limits in percent and bpm. A model change goes through toWidgetData to the view. An
 * edit comes back through onViewDataChanged, is checked and if need be repaired, is stored, and
 * the page is then refreshed from the model, so it shows what was kept and not what was typed.
 * Zones run from the highest at index 0 downwards, and the loops rely on that order. Saving runs
 * in a commit thread whose pointer is used together with m_mutex.
 */
#include "corvid/settings/sportzones/sportzonescontroller.h"

#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/sportzones/sportzonesmodel.h"

#include <algorithm>

namespace {

QColor sportZoneColor(int index) {
    static const QColor top[] = {QColor(237, 94, 90), QColor(249, 182, 94), QColor(168, 200, 95),
                                 QColor(152, 202, 211)};
    return index >= 0 && index < 4 ? top[index] : QColor(193, 193, 193);
}

// Percent of HR max of a bpm value, and back, rounded halves up.
double sportZonePercentOf(double bpm, double hrMax) {
    // The result is a whole number, so the checks below can compare with ==. Rounding loses
    // detail: 133 bpm of 200 is 66.5, gives 67, and 67 percent leads back to 134 bpm.
    return qRound(bpm * 100.0 / hrMax);
}

double sportZoneBpmOf(double percent, double hrMax) {
    return qRound(hrMax * percent / 100.0);
}

// hrMax is the largest upper limit of the zones (0 without zones).
double sportZoneHighest(const SportZonesWidgetData& value) {
    double highest = 0.0;
    const int n = value.zoneCount();
    // The first zone sets the start value and the order is not relied on, since an edit may have
    // put a lower zone's limit above the top one.
    for (int i = 0; i < n; ++i)
        highest = i == 0 ? value.hrHigh.at(0) : std::max(highest, value.hrHigh.at(i));
    return highest;
}

} // namespace

SportZonesController::SportZonesController(SportZonesModel* model, QObject* parent)
    : Controller(parent), m_model(model) {
    qRegisterMetaType<SportZonesWidgetData>("SportZonesWidgetData");
    // The model announces loads and saves from worker threads.
    connect(m_model, &Model::dataChanged, this, &SportZonesController::onModelDataChanged);
    updateDataFromModel(m_model);
    retranslate();
}

SportZonesController::~SportZonesController() {
    // A commit still running would announce into a deleted controller.
    abandonCommit(m_mutex, m_commitThread);
}

SportZonesWidgetData SportZonesController::toWidgetData(const SportZonesData& s) {
    SportZonesWidgetData w;
    w.useMeridane = s.useMeridane;
    w.percentMode = s.percentMode != 0;
    w.hrMax = s.hrMax;
    w.names = s.names;
    w.hrpLow = w.hrpHigh = s.percentLimits;
    w.hrLow = w.hrHigh = s.bpmLimits;
    // Both lists are read at each index: the shorter one ends the walk.
    const int n = std::min(s.percentLimits.size(), s.bpmLimits.size());
    // Each pass needs the lower limit the pass before has settled. In percent mode with HR max 200
    // and stored limits 90 and 80, zone 0 becomes 90 to 100 and zone 1 becomes 80 to 89; in bpm
    // they are 180 to 200 and 160 to 179.
    for (int i = 0; i < n; ++i) {
        const double topP = i == 0 ? 100.0 : w.hrpLow.at(i - 1) - 1;
        const double candP =
            w.percentMode ? s.percentLimits.at(i) : sportZonePercentOf(s.bpmLimits.at(i), s.hrMax);
        // A lower limit stays at least 1 below its upper one: a stored 90 under a top of 89
        // becomes 88.
        w.hrpLow[i] = topP - 1 < candP ? topP - 1 : candP;
        w.hrpHigh[i] = topP;
        const double topB = i == 0 ? s.hrMax : w.hrLow.at(i - 1) - 1;
        const double candB =
            w.percentMode ? sportZoneBpmOf(s.percentLimits.at(i), s.hrMax) : s.bpmLimits.at(i);
        w.hrLow[i] = topB - 1 < candB ? topB - 1 : candB;
        w.hrHigh[i] = topB;
    }
    for (int i = 0; i < s.names.size(); ++i)
        w.colors << sportZoneColor(i);
    return w;
}

bool SportZonesController::validateViewData(const SportZonesWidgetData& w) {
    if (w.useMeridane)
        return true;
    const int n = w.zoneCount();
    // No zone can be measured against an HR max of 0 or less.
    if (n > 0 && !(w.hrMax > 0))
        return false;
    for (int i = 0; i < n; ++i) {
        // The units are compared in percent, the coarser of the two at an HR max above 100: at
        // 200, both 179 and 180 bpm count as 90 percent.
        if (sportZonePercentOf(w.hrLow.at(i), w.hrMax) != w.hrpLow.at(i) ||
            sportZonePercentOf(w.hrHigh.at(i), w.hrMax) != w.hrpHigh.at(i))
            return false;
        const QList<double>& lo = w.percentMode ? w.hrpLow : w.hrLow;
        const QList<double>& hi = w.percentMode ? w.hrpHigh : w.hrHigh;
        const double cap = w.percentMode ? 100.0 : w.hrMax;
        if (hi.at(i) > cap || lo.at(i) < 0 || hi.at(i) - lo.at(i) < 1)
            return false;
        // The zone above must start at least 1 higher than this one ends: 90 over 89 passes, 90
        // over 90 does not. A larger gap is accepted.
        if (i > 0 && lo.at(i - 1) - hi.at(i) < 1)
            return false;
    }
    return true;
}

bool SportZonesController::tryToFixViewData(SportZonesWidgetData& w) {
    if (validateViewData(w))
        return true;
    const int n = w.zoneCount();
    // HR max is not taken from the edit but from the largest upper limit, so raising the top zone
    // in bpm raises it too.
    w.hrMax = sportZoneHighest(w);
    // Every zone below is rounded against HR max: without a positive one
    // the edit cannot be repaired.
    if (n > 0 && !(w.hrMax > 0))
        return false;
    // These refer to the lists inside the value, so the repairs below change it directly and the
    // comparison of units further down already sees them.
    QList<double>& lo = w.percentMode ? w.hrpLow : w.hrLow;
    QList<double>& hi = w.percentMode ? w.hrpHigh : w.hrHigh;
    const double cap = w.percentMode ? 100.0 : w.hrMax;
    for (int j = 0; j < n; ++j) {
        if (hi[j] > cap)
            hi[j] = cap;
        if (lo[j] < 0)
            lo[j] = 0;
        // This can lift the upper limit over the cap, as a lower limit of 100 percent gives 101.
        // Such a case is not repaired further; the closing check rejects it.
        if (hi[j] - lo[j] < 1)
            hi[j] = lo[j] + 1;
        // Only downwards: a zone makes room under the one above it.
        if (j > 0 && lo[j - 1] - hi[j] < 1) {
            // Under a zone starting at 90, a zone of 89 to 95 first becomes 89 to 89 and then 88
            // to 89. Near zero the lower limit can turn negative, which the closing check also
            // rejects.
            hi[j] = lo[j - 1] - 1;
            if (hi[j] - lo[j] < 1)
                lo[j] = hi[j] - 1;
        }
        // A pair that still agrees is left alone, because converting it again could shift an exact
        // bpm value by rounding.
        if (sportZonePercentOf(w.hrLow.at(j), w.hrMax) == w.hrpLow.at(j) &&
            sportZonePercentOf(w.hrHigh.at(j), w.hrMax) == w.hrpHigh.at(j))
            continue;
        // The unit of the mode is kept and the other follows. At HR max 200, an upper limit of 89
        // percent beside 179 bpm, which rounds to 90, gets 178 bpm.
        if (w.percentMode) {
            w.hrLow[j] = sportZoneBpmOf(w.hrpLow.at(j), w.hrMax);
            w.hrHigh[j] = sportZoneBpmOf(w.hrpHigh.at(j), w.hrMax);
        } else {
            w.hrpLow[j] = sportZonePercentOf(w.hrLow.at(j), w.hrMax);
            w.hrpHigh[j] = sportZonePercentOf(w.hrHigh.at(j), w.hrMax);
        }
    }
    // The conversions may have changed the largest upper limit, so it is taken again before the
    // closing check measures the zones against it.
    w.hrMax = sportZoneHighest(w);
    return validateViewData(w);
}

void SportZonesController::setView(SportZonesWidget* view) {
    if (view == m_view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        // Direct, so the edit is handled and the page refreshed before the view's emit returns.
        connect(m_view, &SportZonesWidget::dataChanged, this, &SportZonesController::onViewDataChanged,
                Qt::DirectConnection);
        updateDataFromModel(m_model);
    }
}

bool SportZonesController::isModified() const {
    return m_model->isModified();
}

bool SportZonesController::isCommitting() const {
    return isCommitRunning(m_mutex, m_commitThread);
}

void SportZonesController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

void SportZonesController::retranslate() {
    setTitle(tr("Sport Zones"));
    updateDataFromModel(m_model);
}

void SportZonesController::onViewDataChanged(SportZonesWidgetData d) {
    const auto* stored = qobject_cast<const SportZonesData*>(m_model->data());
    if (!stored)
        return;
    SportZonesData current(*stored);
    SportZonesWidgetData q(d);
    if (tryToFixViewData(q)) {
        bool switchedOn = false;
        if (d.useMeridane != current.useMeridane) {
            // The optimizer starts from the built-in zones.
            if (d.useMeridane) {
                // The defaults replace the stored limits, and switchedOn keeps the limits still on
                // the page from overwriting them below. The mode is still taken from the page.
                // Switching off keeps the limits the page shows.
                current = SportZonesModel::defaults();
                switchedOn = true;
            }
            current.useMeridane = d.useMeridane;
        }
        // Here a stored mode other than 1 counts as off, while toWidgetData shows every nonzero
        // one as percent; writing 1 settles such a value.
        if (q.percentMode != (current.percentMode == 1))
            current.percentMode = q.percentMode ? 1 : 0;
        if (!switchedOn) {
            if (current.percentLimits != q.hrpLow)
                current.percentLimits = q.hrpLow;
            if (current.bpmLimits != q.hrLow)
                current.bpmLimits = q.hrLow;
        }
    }
    // An edit that cannot be repaired leaves the model as it is; the
    // refresh below takes it back on the page.
    m_model->setData(&current);
    updateDataFromModel(m_model);
}

void SportZonesController::onModelDataChanged(const Data* data, bool isModified) {
    const auto* zones = qobject_cast<const SportZonesData*>(data);
    // Data of another type leaves the page alone, but the buttons below still follow isModified.
    if (m_view && zones)
        m_view->data(toWidgetData(*zones));
    if (isModified) {
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
    }
}

void SportZonesController::buttonClickedSaveSlot() {
    commitAsync();
}

void SportZonesController::buttonClickedCancelSlot() {
    m_model->revert();
}

void SportZonesController::commitAsync() {
    const QList<Model*> models{m_model};
    const QList<QString> descriptions{tr("Saving sport zones...")};
    startCommit(m_mutex, m_commitThread, models, descriptions, m_view,
                [this] { onCommitFinished(); });
}

void SportZonesController::onCommitFinished() {
    finishCommit(m_mutex, m_commitThread, [this](MonitorDataCommitThread*) {
        onCommitFinishedProgress();
        // The view can be destroyed while the commit runs; the QPointer is null then.
        if (m_view)
            m_view->setEnabled(true);
    });
}

void SportZonesController::onCommitFinishedProgress() {
    const std::optional<QList<bool>> results = commitResults(m_mutex, m_commitThread);
    // Without results there is no outcome to report, so no message is shown.
    if (!results)
        return;
    showCommitResult(results->contains(true), tr("Failed to save sport zones"),
                     tr("Sport zones saved"));
}

bool SportZonesController::closeApplication() {
    return requestCommitStop(m_mutex, m_commitThread);
}
