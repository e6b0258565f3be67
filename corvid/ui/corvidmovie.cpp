/*
 * Plays an icon either through QMovie or, when isValid() fails in the constructor, by stepping
 * through PNG frames in a label. The start and stop slots drive whichever of the two is in use. In
 * frame mode a timer calls SLOT_transform(), which moves m_index on and swaps the label's picture.
 */
#include "corvid/ui/corvidmovie.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

CorvidMovie::CorvidMovie(const QString& fileName, const QByteArray& format, QObject* parent)
    : QMovie(fileName, format, parent) {
    if (isValid())
        return;
    // No reader for the animation (or no such file): the numbered frames.
    m_frameMode = true;
    // A parent that is not a widget casts to null and leaves the label without a parent.
    m_frames = loadFrames(fileName);
    m_frameLabel = new QLabel(qobject_cast<QWidget*>(parent));
    m_frameLabel->setAlignment(Qt::AlignCenter);
    if (!m_frames.isEmpty()) {
        m_frameLabel->setPixmap(m_frames.first());
        m_frameLabel->setFixedSize(m_frames.first().size());
    }
    m_index = 0;
}

CorvidMovie::~CorvidMovie() {
    // The label belongs to a widget that may outlive the movie.
    delete m_frameLabel.data();
    // The guarded pointers are null if the object has already gone, and deleting null does
    // nothing.
    delete m_frameTimer.data();
}

QList<QPixmap> CorvidMovie::loadFrames(const QString& fileName) {
    QString name = fileName;
    name.remove(QStringLiteral(":/images/"));
    name.remove(QStringLiteral(".gif"));
    QList<QPixmap> frames;
    if (name.isEmpty())
        return frames;
    // ":/images/corvid_loading.gif" gives ":/images/corvid_loading/corvid_loading0.png", then
    // "corvid_loading1.png" and so on, so numbering starts at 0.
    for (int i = 0;; ++i) {
        const QPixmap frame(QStringLiteral(":/images/%1/%1%2.png").arg(name).arg(i));
        if (frame.isNull())
            break;
        frames.append(frame);
    }
    return frames;
}

QPixmap CorvidMovie::currentPixmap() const {
    if (m_frameMode && m_frameLabel)
        return m_frameLabel->pixmap(Qt::ReturnByValue);
    return QMovie::currentPixmap();
}

void CorvidMovie::hideFrames() {
    if (m_frameLabel)
        m_frameLabel->hide();
}

void CorvidMovie::setParent(QWidget* widget) {
    if (m_frameLabel) {
        // QWidget::setParent() hides the widget it moves, so a shown label has to be shown again.
        const bool shown = !m_frameLabel->isHidden();
        m_frameLabel->setParent(widget);
        if (shown)
            m_frameLabel->show();
    }
    QObject::setParent(widget);
}

bool CorvidMovie::isAnimating() const {
    if (m_frameMode)
        return m_frameTimer && m_frameTimer->isActive();
    return state() == QMovie::Running;
}

void CorvidMovie::SLOT_startAnimation() {
    if (m_frameLabel)
        m_frameLabel->show();
    if (!m_frameMode) {
        start();
        return;
    }
    // The timer is made once and m_index is not reset, so a restart continues at the frame where
    // it stopped.
    if (!m_frameTimer) {
        m_frameTimer = new QTimer(this);
        m_frameTimer->setInterval(100);
        connect(m_frameTimer, &QTimer::timeout, this, &CorvidMovie::SLOT_transform);
    }
    m_frameTimer->start();
}

void CorvidMovie::SLOT_stopAnimation() {
    if (m_frameMode && m_frameTimer)
        m_frameTimer->stop();
    else
        stop();
}

void CorvidMovie::SLOT_transform() {
    // With 8 frames, 6 goes to 7 and 7 back to 0; with none, the index stays 0 and the check below
    // skips at().
    m_index = m_index + 1 < m_frames.size() ? m_index + 1 : 0;
    if (m_frameLabel && m_index < m_frames.size())
        m_frameLabel->setPixmap(m_frames.at(m_index));
    emit frameChanged(m_index);
}
