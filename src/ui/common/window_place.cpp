#include "ui/common/window_place.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "config/win_pos.h"

namespace vxq::ui {

namespace {

constexpr int kTwipsPerInch = 1440;

QScreen* ScreenOf(const QWidget* window) {
  if (window && window->screen()) return window->screen();
  return QGuiApplication::primaryScreen();
}

// Squared distance from a point to a rectangle (0 inside).
long long Distance2(const QPoint& p, const QRect& r) {
  // Zero when the point lies between the left and right edges, so only the axis on which it is
  // outside adds to the distance.
  const long long dx = p.x() < r.left()    ? r.left() - p.x()
                       : p.x() > r.right() ? p.x() - r.right()
                                           : 0;
  const long long dy = p.y() < r.top()      ? r.top() - p.y()
                       : p.y() > r.bottom() ? p.y() - r.bottom()
                                            : 0;
  return dx * dx + dy * dy;
}

// The title bar and borders the window manager puts around a window, as one that is shown
// has them; none while no window is framed.
QMargins FrameBorder() {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->isMinimized() || w->isMaximized()) continue;
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    if (frame == inner) continue;
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
  }
  return {};
}

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect s = screen->geometry();
  window->move(s.left() + (s.width() - window->width()) / 2,
               s.top() + (s.height() - window->height()) / 2);
}

int TwipsToPixels(int twips, double dpi) {
  // Rounding rather than truncating lets a pixel value survive the trip to twips and back, so
  // repeated saving and restoring does not shift a window.
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int PixelsToTwips(int pixels, double dpi) {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

double LogicalDpi(const QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  // Without a screen, 96 keeps the divisor in PixelsToTwips away from zero.
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

QRect PullOnScreen(const QRect& frame, const QList<QRect>& screens) {
  if (screens.isEmpty()) return frame;
  // The screen that shows most of it; when none shows any, the nearest.
  const QRect* home = nullptr;
  long long most = 0;
  for (const QRect& s : screens) {
    const QRect seen = s.intersected(frame);
    const long long area =
        seen.isEmpty() ? 0 : static_cast<long long>(seen.width()) * seen.height();
    if (area > most) {
      most = area;
      home = &s;
    }
  }
  if (!home) {
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& s : screens) {
      const long long d = Distance2(frame.center(), s);
      if (d < best) {
        best = d;
        home = &s;
      }
    }
  }
  const QRect& s = *home;
  const int w = std::min(frame.width(), s.width());
  const int h = std::min(frame.height(), s.height());
  const int x = std::clamp(frame.left(), s.left(), s.left() + s.width() - w);
  const int y = std::clamp(frame.top(), s.top(), s.top() + s.height() - h);
  return QRect(x, y, w, h);
}

std::optional<QRect> CompanionPlace(const QRect& mainFrame, const QList<QRect>& taken, QSize size,
                                    const QRect& screen, int minimumWidth) {
  constexpr int kGap = 4;
  QList<QPoint> beside, below;
  const int right = mainFrame.right() + 1 + kGap;
  const int under = mainFrame.bottom() + 1 + kGap;
  // Beside the main window, from its top down; then below it, from its left edge across.
  beside << QPoint(right, mainFrame.top());
  for (const QRect& t : taken) beside << QPoint(right, t.bottom() + 1 + kGap);
  below << QPoint(mainFrame.left(), under);
  for (const QRect& t : taken) below << QPoint(t.right() + 1 + kGap, under);
  auto clear = [&](const QRect& r) {
    if (!screen.contains(r) || r.intersects(mainFrame)) return false;
    for (const QRect& t : taken)
      if (r.intersects(t)) return false;
    return true;
  };
  for (const QPoint& at : beside + below)
    if (const QRect r(at, size); clear(r)) return r;
  // Below, narrowed to what is left of the screen's width.
  for (const QPoint& at : below) {
    const int width = std::min(size.width(), screen.right() + 1 - at.x());
    if (const QRect r(at, QSize(width, size.height())); width >= minimumWidth && clear(r)) return r;
  }
  return std::nullopt;
}

void KeepOnScreen(QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect pulled = PullOnScreen(frame, ScreenAreas());
  if (pulled == frame) return;
  const QRect inner = window->geometry();
  const QMargins border(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
  window->setGeometry(pulled.marginsRemoved(border));
}

QList<QRect> ScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* s : QGuiApplication::screens()) areas.append(s->availableGeometry());
  return areas;
}

void RestoreWinPos(QWidget* window, const std::string& name, QSize size) {
  const WinPos p = ReadWinPos(name);
  const double dpi = LogicalDpi(window);
  if (!size.isValid()) size = QSize(TwipsToPixels(p.width, dpi), TwipsToPixels(p.height, dpi));
  const QRect stored(QPoint(TwipsToPixels(p.left, dpi), TwipsToPixels(p.top, dpi)), size);
  // The stored place is the inside of the window: its frame (title bar and borders) must fit
  // on the screen too. A window not yet shown has none yet: the frame of one that is.
  const QMargins border = FrameBorder();
  const QRect r = PullOnScreen(stored.marginsAdded(border), ScreenAreas()).marginsRemoved(border);
  window->setGeometry(r);
}

void RestoreOrCentre(QWidget* window, const std::string& name) {
  RestoreWinPos(window, name);
  // Centring follows the restore because it needs the window's final size.
  if (!HasStoredWinPos(name)) CentreOnScreen(window);
}

WinPos CurrentWinPos(const QWidget* window) {
  // Inner geometry on both sides, so a window manager's frame never makes a window creep.
  // A minimised or maximised window reports where it is now; the next start wants where it
  // was when shown normally.
  const bool normal =
      !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  const QRect g = normal ? window->geometry() : window->normalGeometry();
  const double dpi = LogicalDpi(window);
  WinPos p;
  p.left = PixelsToTwips(g.left(), dpi);
  p.top = PixelsToTwips(g.top(), dpi);
  p.width = PixelsToTwips(g.width(), dpi);
  p.height = PixelsToTwips(g.height(), dpi);
  return p;
}

void SaveWinPos(const QWidget* window, const std::string& name) {
  LogUnwritten("WrtWinPos", WrtWinPos(name, CurrentWinPos(window)));
}

}  // namespace vxq::ui
