// The reservation of messages for the next AutoPilot run: the lines of the last lists on top,
// the lines to read next time below; a double click moves a line in or out.
#pragma once

#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace vxq::ui {

class frmListNext : public QDialog {
  Q_OBJECT
 public:
  explicit frmListNext(QWidget* parent = nullptr);

  QGroupBox* fraNextRead1;
  QListWidget* lstNextRead1;
  QGroupBox* fraNextRead2;
  QListWidget* lstNextRead2;
  QListWidget* lstNextRead0;  // hidden: the lines of the list file as read
  QPushButton* cmdReadNextKill;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void Add(const QString& line);
  void Accept();
};

}  // namespace vxq::ui
