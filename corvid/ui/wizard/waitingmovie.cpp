/*
 * Sets up the waiting animation to play in the label itself or, when the movie works in frame
 * mode, in that movie's own frame label, held to the same size.
 */
#include "corvid/ui/wizard/waitingmovie.h"

#include "corvid/ui/corvidmovie.h"

#include <QLabel>

CorvidMovie* makeWaitingMovie(QLabel* label) {
    auto* movie = new CorvidMovie(QStringLiteral(":/images/waiting.gif"), QByteArray(), label);
    movie->setScaledSize(QSize(20, 20));
    movie->setSpeed(30);
    if (movie->inFrameMode()) {
        // The frames come in their own label inside this one.
        if (QLabel* frames = movie->frameLabel()) {
            frames->setScaledContents(true);
            frames->setFixedSize(20, 20);
        }
    } else {
        label->setMovie(movie);
    }
    return movie;
}
