#include "corvid/ui/trainingcomputerinfo.h"

#include "corvid/ui/tools.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>

TrainingComputerInfo::TrainingComputerInfo(int look, QWidget* parent, int width)
    : QFrame(parent), m_look(look) {
    setObjectName(QStringLiteral("TrainingComputerInfo"));
    m_layout = new QGridLayout(this);
    m_layout->setVerticalSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_model = new QLabel(this);
    m_model->setObjectName(QStringLiteral("lblTrainingCompModel"));
    m_model->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_model->setFont(Tools::textFont(1));
    if (compact()) {
        m_layout->setHorizontalSpacing(2);
        m_layout->addWidget(m_model, 0, 0, -1, -1);
        return;
    }
    // Within the style sheet's border and padding, which are alike on both
    // sides: the identifier ends as far from the right border as the icon
    // starts from the left one, not against it. Narrow gaps leave a row's
    // strip room for "Heron" beside "HERON-0001".
    m_layout->setContentsMargins(5, 0, 5, 0);
    m_layout->setHorizontalSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(15, 15);
    m_identifier = new QLabel(this);
    m_identifier->setObjectName(QStringLiteral("lblTrainingCompIdentifier"));
    // A transfer row's strip is 158 px wide: the model in its large font
    // beside an identifier such as "FINCH-0001" does not fit. The identifier
    // is what tells two units of one model apart, so it takes the program's
    // small text font and always its whole width; the model takes what is
    // left and is shortened to it where even that is too little.
    m_identifier->setFont(Tools::textFont(2));
    m_identifier->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_identifier->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_model->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_model->installEventFilter(this);
    m_layout->addWidget(m_icon, 0, 0);
    m_layout->addWidget(m_model, 0, 1);
    m_layout->addWidget(m_identifier, 0, 2);
    m_layout->setColumnStretch(1, 1);

    const int stripWidth = width == 0 ? kDefaultWidth : width;
    setFixedSize(stripWidth, kHeight);
    // Out of sight above the parent until the first show slides it down.
    move(kRestX, kRestY - kHeight);
    auto* separator = new QLabel(this);
    separator->resize(stripWidth, 1);
    separator->setStyleSheet(QStringLiteral("background-color: #eee;"));
    separator->raise();
    separator->move(0, 5);
    separator->show();
}

void TrainingComputerInfo::setIcon(const QString& path) {
    if (!m_icon)
        return;
    const QPixmap picture(path);
    if (picture.isNull()) {
        m_icon->clear();
        return;
    }
    m_icon->setPixmap(picture.scaledToHeight(m_icon->height(), Qt::SmoothTransformation));
}

bool TrainingComputerInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_model && event->type() == QEvent::Resize)
        fitModelText();
    return QFrame::eventFilter(watched, event);
}

void TrainingComputerInfo::fitModelText() {
    if (compact())
        return;
    const int room = m_model->contentsRect().width();
    const QString shown = QFontMetrics(m_model->font()).elidedText(m_modelText, Qt::ElideRight, room);
    if (m_model->text() != shown)
        m_model->setText(shown);
}

void TrainingComputerInfo::SLOT_tcConnected(QString model, QString label, QString identifier) {
    if (compact()) {
        m_model->setText(QStringLiteral("%0, %1").arg(model, label));
        m_model->setFixedSize(m_model->sizeHint());
        setFixedSize(m_model->sizeHint());
    } else {
        m_modelText = model;
        m_model->setText(model);
        m_identifier->setText(identifier);
        // Before the first layout the label's width means nothing yet.
        if (m_model->testAttribute(Qt::WA_Resized) || m_model->isVisible())
            fitModelText();
        setIcon(QStringLiteral(":/images/wrist_unit_connected.png"));
        m_model->setEnabled(true);
        m_identifier->setEnabled(false);
    }
    setToolTip(tr("Connected"));
}

void TrainingComputerInfo::SLOT_tcDisconnected() {
    setIcon(QStringLiteral(":/images/wrist_unit_disconnected.png"));
    m_model->setEnabled(false);
    if (m_identifier)
        m_identifier->setEnabled(false);
    setToolTip(tr("Disconnected"));
}

void TrainingComputerInfo::SLOT_show(bool show) {
    setVisible(show);
    if (!show || compact())
        return;
    // Owned by the parent and kept: a later show animates in place.
    auto* slide = new QPropertyAnimation(this, "geometry", parentWidget());
    slide->setDuration(300);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->setStartValue(geometry());
    slide->setEndValue(QRect(QPoint(kRestX, kRestY), size()));
    slide->start();
}
