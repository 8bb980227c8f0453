// Where windows go on the screen: the centring of the small windows, the stored geometry in
// twips (1440 per logical inch of the screen) and the pull-back of a window that a changed
// monitor layout would leave outside every screen.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

#include "config/win_pos.h"

class QScreen;
class QWidget;

namespace vxq::ui {

// Left edge (screen width - window width) / 2, top edge (screen height - window height) / 2.
void CentreOnScreen(QWidget* window);

int TwipsToPixels(int twips, double dpi);
int PixelsToTwips(int pixels, double dpi);
// The logical resolution used for a window's twips: its screen's, else the primary screen's.
double LogicalDpi(const QWidget* window = nullptr);

// The frame (a window with its title bar and borders) fully on one screen (given by their
// available areas): the screen it shows most on, else the nearest; moved there, and shrunk
// when larger.
QRect PullOnScreen(const QRect& frame, const QList<QRect>& screens);
QList<QRect> ScreenAreas();
// Moves (and shrinks) a shown window so that its whole frame is on a screen.
void KeepOnScreen(QWidget* window);

// Where a companion window goes when no place is stored for it: beside the main window on
// the right, else below it, clear of the main window and of the windows placed before it
// (`taken`); below it, a companion may be narrowed down to `minimumWidth` to fit. None when
// there is no such place.
std::optional<QRect> CompanionPlace(const QRect& mainFrame, const QList<QRect>& taken, QSize size,
                                    const QRect& screen, int minimumWidth = 0);

// Applies the geometry stored under `name` (width, height, left, top), kept on a screen. A
// valid `size` replaces the stored size (windows of a fixed size keep only their place).
void RestoreWinPos(QWidget* window, const std::string& name, QSize size = {});
// As RestoreWinPos, but a window that has never stored a place opens centred on the screen
// instead of with its inner corner at the screen's corner, where a window manager's title bar
// would be out of reach.
void RestoreOrCentre(QWidget* window, const std::string& name);
// The window's normal (not minimised or maximised) geometry in twips.
WinPos CurrentWinPos(const QWidget* window);
// Stores the window's normal geometry under `name`.
void SaveWinPos(const QWidget* window, const std::string& name);

}  // namespace vxq::ui
