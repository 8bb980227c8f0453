#include "ui/common/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "config/win_pos.h"

namespace vxq::ui {

namespace {

constexpr int kTwipsPerInch = 1440;
// The part of the caption that must lie on a screen for the window to be reachable.
constexpr int kCaptionBand = 24;
constexpr int kMinVisibleWidth = 48;
constexpr int kMinVisibleHeight = 8;

QScreen* ScreenOf(const QWidget* window) {
  if (window && window->screen()) return window->screen();
  return QGuiApplication::primaryScreen();
}

// Squared distance from a point to a rectangle (0 inside).
long long Distance2(const QPoint& p, const QRect& r) {
  const long long dx = p.x() < r.left()    ? r.left() - p.x()
                       : p.x() > r.right() ? p.x() - r.right()
                                           : 0;
  const long long dy = p.y() < r.top()      ? r.top() - p.y()
                       : p.y() > r.bottom() ? p.y() - r.bottom()
                                            : 0;
  return dx * dx + dy * dy;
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
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int PixelsToTwips(int pixels, double dpi) {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

double LogicalDpi(const QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

QRect PullOnScreen(const QRect& frame, const QList<QRect>& screens) {
  if (screens.isEmpty()) return frame;
  const QRect band(frame.left(), frame.top(), frame.width(),
                   std::min(frame.height(), kCaptionBand));
  for (const QRect& s : screens) {
    const QRect seen = s.intersected(band);
    if (seen.width() >= std::min(kMinVisibleWidth, band.width()) &&
        seen.height() >= std::min(kMinVisibleHeight, band.height()))
      return frame;
  }
  const QRect* nearest = &screens.front();
  long long best = std::numeric_limits<long long>::max();
  for (const QRect& s : screens) {
    const long long d = Distance2(frame.center(), s);
    if (d < best) {
      best = d;
      nearest = &s;
    }
  }
  const QRect& s = *nearest;
  const int w = std::min(frame.width(), s.width());
  const int h = std::min(frame.height(), s.height());
  const int x = std::clamp(frame.left(), s.left(), s.left() + s.width() - w);
  const int y = std::clamp(frame.top(), s.top(), s.top() + s.height() - h);
  return QRect(x, y, w, h);
}

QRect CompanionPlace(const QRect& mainFrame, const QList<QRect>& taken, QSize size,
                     const QRect& screen) {
  constexpr int kGap = 4;
  QList<QPoint> tries;
  const int right = mainFrame.right() + 1 + kGap;
  const int below = mainFrame.bottom() + 1 + kGap;
  // Beside the main window, from its top down; then below it, from its left edge across.
  tries << QPoint(right, mainFrame.top());
  for (const QRect& t : taken) tries << QPoint(right, t.bottom() + 1 + kGap);
  tries << QPoint(mainFrame.left(), below);
  for (const QRect& t : taken) tries << QPoint(t.right() + 1 + kGap, below);
  for (const QPoint& at : tries) {
    const QRect r(at, size);
    if (!screen.contains(r)) continue;
    bool clear = !r.intersects(mainFrame);
    for (const QRect& t : taken) clear = clear && !r.intersects(t);
    if (clear) return r;
  }
  return QRect(QPoint(std::max(screen.left(), screen.right() + 1 - size.width()),
                      std::max(screen.top(), screen.bottom() + 1 - size.height())),
               size);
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
  const QRect r = PullOnScreen(stored, ScreenAreas());
  window->setGeometry(r);
}

void RestoreOrCentre(QWidget* window, const std::string& name) {
  RestoreWinPos(window, name);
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
