// An animated icon that plays its animation file when an image reader for
// it exists, and otherwise steps through numbered PNG frames
// (":/images/<name>/<name><i>.png") in a label of its own (frame mode).
#pragma once

#include <QList>
#include <QMovie>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QTimer;
class QWidget;

class CorvidMovie : public QMovie {
    Q_OBJECT
public:
    // The parent must be a widget wherever frame mode can occur: the frame
    // label is its child.
    CorvidMovie(const QString& fileName, const QByteArray& format = QByteArray(),
                QObject* parent = nullptr);
    ~CorvidMovie() override;

    // The frames of an animation: fileName without ":/images/" and ".gif"
    // names the folder; the first missing number ends the list.
    static QList<QPixmap> loadFrames(const QString& fileName);

    bool inFrameMode() const { return m_frameMode; }
    // The label that shows the frames; null unless in frame mode.
    QLabel* frameLabel() const { return m_frameLabel; }
    int frameIndex() const { return m_index; }
    int frameTotal() const { return m_frames.size(); }

    QPixmap currentPixmap() const;
    // Frames are being stepped through (frame mode) or the movie runs.
    bool isAnimating() const;
    void hideFrames();
    // Moves the frame label into the widget, which also becomes the
    // movie's parent.
    void setParent(QWidget* widget);

signals:
    // Frame mode only; hides QMovie's signal of the same signature.
    void frameChanged(int frameNumber);

public slots:
    void SLOT_startAnimation();
    void SLOT_stopAnimation();
    void SLOT_transform();

private:
    bool m_frameMode = false;
    QPointer<QLabel> m_frameLabel;
    QList<QPixmap> m_frames;
    QPointer<QTimer> m_frameTimer;
    int m_index = 0;
};
