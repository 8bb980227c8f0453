// The progress bar of the long operations (index load, compaction, mailbox load): red marks
// at the quarters, then a fill from the left edge that paints over them.
#pragma once

#include <QColor>
#include <QWidget>

class QFrame;

namespace vxq::ui {

class ProgressBar : public QWidget {
  Q_OBJECT
 public:
  static inline const QColor kMarkColour{255, 0, 0};
  static inline const QColor kFillColour{0, 0, 128};
  static inline const QColor kBackColour{255, 255, 255};

  explicit ProgressBar(QWidget* parent = nullptr);

  // Draws the quarter marks on an empty bar.
  void Begin();
  // Fills to the completed fraction (0 to 1).
  void Step(double fraction);
  // Fills the whole bar.
  void End();

  bool Begun() const { return begun_; }
  double Fraction() const { return fraction_; }

 signals:
  void progressChanged(double fraction);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool begun_ = false;
  double fraction_ = 0.0;
};

// The bar inside a sunken box, as the windows show it.
QFrame* BoxedBar(ProgressBar* bar, QWidget* parent);

}  // namespace vxq::ui
