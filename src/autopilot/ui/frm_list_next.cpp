/*
 * Loads both lists once in the constructor, unread lines above and reserved ones below, and lets
 * double clicks change only the lower list in the widget. Those changes reach SaveReadNext only
 * through OK; Cancel drops them. The delete button stands apart and acts on its own click. OK and
 * Cancel both end in done, which stores the window place.
 */
#include "autopilot/ui/frm_list_next.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include "autopilot/read_next.h"
#include "core/indicators.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

QListWidget* List(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  return l;
}

// Reads a list from top to bottom back into engine text, so the order on screen is the order
// saved; an empty list gives an empty vector.
std::vector<std::string> Lines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(FromQt(list->item(i)->text()));
  return lines;
}

}  // namespace

frmListNext::frmListNext(QWidget* parent) : QDialog(parent) {
  setObjectName("frmListNext");
  setModal(true);
  setWindowTitle(UiText("次回読み出し候補選択", "Read Next Choice"));
  fraNextRead1 = NamedFrame(this, "fraNextRead1", UiText("未読メッセージ一覧", "Unread Messages"));
  lstNextRead1 = List(fraNextRead1, "lstNextRead1");
  fraNextRead2 =
      NamedFrame(this, "fraNextRead2", UiText("次回読み込み予定メッセージ", "To Be Read Next"));
  lstNextRead2 = List(fraNextRead2, "lstNextRead2");
  lstNextRead0 = List(this, "lstNextRead0");
  lstNextRead0->hide();
  cmdReadNextKill = NamedButton(this, "cmdReadNextKill",
                                UiText("未読メッセージファイル削除", "Delete the Unread List"));
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdOK->setDefault(true);
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  // resizeEvent only moves the buttons and calculates with their width and height, so they get
  // their size here.
  for (QPushButton* b : {cmdReadNextKill, cmdOK, cmdCancel}) b->resize(b->sizeHint());
  // The list lines are columns of a BBS list: a fixed-pitch face keeps them lined up.
  QFont fixed("IPAGothic");
  fixed.setStyleHint(QFont::TypeWriter);
  for (QListWidget* l : {lstNextRead1, lstNextRead2}) l->setFont(fixed);

  RestoreWinPos(this, "ListNext");
  MouseWait();
  const ReadNextLists lists = LoadReadNextLists();
  // The hidden list holds the file as read; the unread list shows it newest first.
  for (const std::string& line : lists.listLines) lstNextRead0->addItem(ToQt(line));
  for (const std::string& line : lists.unread) lstNextRead1->addItem(ToQt(line));
  for (const std::string& line : lists.readNext) lstNextRead2->addItem(ToQt(line));
  MouseNormal();

  connect(lstNextRead1, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Add(item->text()); });
  connect(lstNextRead2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // takeItem only detaches the item and leaves it to the caller, hence the delete.
    delete lstNextRead2->takeItem(lstNextRead2->row(item));
  });
  connect(cmdReadNextKill, &QPushButton::clicked, this, [] { DeleteUnreadFile(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// AddReadNext decides on a copy of the lower list; the widget takes the line only when it returns
// true, and the copy is dropped.
void frmListNext::Add(const QString& line) {
  std::vector<std::string> lines = Lines(lstNextRead2);
  if (AddReadNext(lines, FromQt(line))) lstNextRead2->addItem(line);
}

void frmListNext::Accept() {
  // A failed write leaves the dialog open with the lower list as the user made it.
  if (!Written(SaveReadNext(Lines(lstNextRead2)))) return;
  accept();
}

void frmListNext::done(int result) {
  if (!isMinimized()) SaveWinPos(this, "ListNext");
  QDialog::done(result);
}

void frmListNext::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The layout in twips, as the window has always been laid out.
  const double dpi = LogicalDpi(this);
  auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  auto tw = [dpi](int pixels) { return PixelsToTwips(pixels, dpi); };
  const int width = tw(event->size().width());
  const int height = tw(event->size().height());
  const int frameWidth = width - 480;
  // 480 is the sum of the vertical gaps: 120 on top, 120 between the frames, 180 above the buttons
  // and 60 below them. At 96 dpi (15 twips to a pixel) a 400 pixel height is 6000; with 25 pixel
  // buttons (375) each frame gets 5145 / 2 = 2572.
  const int frameHeight = (height - 480 - tw(cmdReadNextKill->height())) / 2;
  const int left = 240;
  const int top1 = 120;
  const int top2 = top1 + frameHeight + 120;
  fraNextRead1->setGeometry(px(left), px(top1), px(frameWidth), px(frameHeight));
  fraNextRead2->setGeometry(px(left), px(top2), px(frameWidth), px(frameHeight));
  for (QListWidget* l : {lstNextRead1, lstNextRead2})
    l->setGeometry(px(210), px(360), px(frameWidth - 420), px(frameHeight - 540));
  const int buttons = px(top2 + frameHeight + 180);
  cmdReadNextKill->move(px(left), buttons);
  // Worked out from the right: Cancel ends 540 twips short of the edge, and OK stands 120 to its
  // left.
  const int ok = width - (tw(cmdOK->width()) + 120 + tw(cmdCancel->width()) + 540);
  cmdOK->move(px(ok), buttons);
  cmdCancel->move(px(ok + tw(cmdOK->width()) + 120), buttons);
}

}  // namespace vxq::ui
