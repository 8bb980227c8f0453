// The operation panel: the step a communication run is at, the message it is moving, and
// the button that aborts the run.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace vxq::ui {

class QtUi;

inline constexpr int kPanelWidthTwips = 9600;
inline constexpr int kPanelHeightTwips = 4995;

class frmPanel : public QWidget {
  Q_OBJECT
 public:
  // The link routines the abort button calls; the program sets them when it starts.
  struct LinkHooks {
    std::function<void()> disconnect;
    std::function<void()> comClose;
  };

  explicit frmPanel(QWidget* parent = nullptr);

  // Shows the panel in the state stored in Panel_Mode (normal: at its stored place, at the
  // panel's own size).
  void Open();
  // Shows a closed (hidden) or minimised panel again where it was; `activate` also gives it
  // the focus (the Window menu; a run that starts does not take it).
  void ShowAgain(bool activate);
  // The panels and the stop button are where the engine writes; a run that starts brings
  // the panel back, so that its abort button is always in reach.
  void AttachTo(QtUi& ui);
  void SetLinkHooks(LinkHooks hooks) { link_ = std::move(hooks); }
  // What the abort button does.
  void Abort();

  QLabel* Panel3D1;
  QLabel* pnlInfo;
  QLabel* Panel3D2;
  QLabel* pnlToField;
  QLabel* Panel3D3;
  QLabel* pnlAtbbs;
  QLabel* Panel3D4;
  QLabel* pnlCall;
  QLabel* Panel3D5;
  QLabel* pnlTitle;
  QLabel* Panel3D6;
  QLabel* pnlRcv;
  QPushButton* cmdComStop;

 signals:
  // The main window enables the start command and menu entry of the operating mode.
  void enableStartCommand();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QSize PanelSize() const;

  LinkHooks link_;
};

// The stored window state: 0 normal, 1 minimised, 2 maximised.
int WindowMode(const QWidget* window);

}  // namespace vxq::ui
