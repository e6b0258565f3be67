// The small waiting animation of the wizard's pages, shown in a label of
// the page's own.
#pragma once

class CorvidMovie;
class QLabel;

// A 20 x 20 waiting animation at 30 % speed that the label shows and owns;
// not started.
CorvidMovie* makeWaitingMovie(QLabel* label);
