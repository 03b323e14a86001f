#pragma once

#include <QCursor>

// The pointing hand shown over a Tavimo button: 32 x 32, monochrome, its hot spot at the
// fingertip (column 5 of row 0).
QCursor tavimoPointingHand();
