/*
 * Builds the five-page setup dialog and carries the settings through it: Fill copies a SetupForm
 * from CurrentSetup into the widgets, and Ok collects the widgets into a new SetupForm for
 * SaveSetup. The page functions create the widgets without most of their captions; SetCaptions
 * adds these and runs again when the language is switched. That switch changes the program-wide
 * LanguageEnglish at once, so reject puts the earlier value back. On the directory page the text
 * box holds the value that is stored, while the two lists merely help to fill it.
 */
#include "config/ui/frm_setup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/setup_settings.h"
#include "config/ui/dir_list.h"
#include "core/log.h"
#include "core/services.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/serial_devices.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

// The smallest opening size in twips, 1/1440 inch each: about 533 by 333 pixels at 96 dpi. The
// constructor enlarges it where the contents ask for more.
constexpr int kWidthTwips = 8000;
constexpr int kHeightTwips = 5000;

QString Text(const char* japanese, const char* english) {
  return ToQt(Bilingual(japanese, english));
}

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename W>
W* Named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QLineEdit* Box(QWidget* parent, const char* name) { return Named(new QLineEdit(parent), name); }

QComboBox* List(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* list = Named(new QComboBox(parent), name);
  for (const std::string& i : items) list->addItem(ToQt(i));
  return list;
}

// Selects the entry with `text`; a text the list lacks becomes an entry of its own, so that
// OK keeps what was stored.
void Choose(QComboBox* list, const QString& text) {
  // findText matches the whole text and its case by default, so a stored text that differs in just
  // one letter's case gets an entry of its own.
  int i = list->findText(text);
  if (i < 0) {
    list->addItem(text);
    i = list->count() - 1;
  }
  list->setCurrentIndex(i);
}

// Checks button `id` of the group, or none for -1.
void Check(QButtonGroup* group, int id) {
  // An exclusive group does not let its checked button be unchecked, so for -1 the old choice
  // would stay. With exclusiveness off, each button is set by comparing its id; ids here start at
  // 0, so -1 matches none.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

// Places of the host to pick a message directory on: the root, the home folder and the
// mounted media.
QStringList Places() {
  QStringList places{"/", QDir::homePath()};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString root = v.rootPath();
    // The closing slash keeps the match to volumes below these folders: "/mnt/disk" is taken,
    // "/mnt2" is not.
    if (root.startsWith("/media/") || root.startsWith("/mnt/") || root.startsWith("/run/media/"))
      places << root;
  }
  places.removeDuplicates();
  return places;
}

// Shows folders and the files the user may run.
class ExecutableFilter final : public QSortFilterProxyModel {
 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    // The cast relies on the source model being the QFileSystemModel that Qt's own file dialog
    // works with; do not put this filter over another model. Folders pass so that the user can
    // walk through them.
    auto* files = static_cast<QFileSystemModel*>(sourceModel());
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }
};

std::optional<QString> ChooseExecutable(QWidget* parent, const QString& startDir) {
  QFileDialog dialog(parent, ToQt(Bilingual("外部エディタの設定", "External Editor")), startDir);
  // A native file dialog would not use the proxy model, so Qt's own dialog is required for the
  // filter to work. ReadOnly keeps the user from renaming or deleting files while choosing.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setProxyModel(new ExecutableFilter);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

frmSetup::frmSetup(QWidget* parent) : QDialog(parent) {
  Trace("frmSetup_Load");
  setObjectName("frmSetup");
  setModal(true);
  // A default that can be replaced after construction; Browse calls whatever is stored here at the
  // time of the click.
  chooseEditor = [this](const QString& start) { return ChooseExecutable(this, start); };

  tabSetup = Named(new QTabWidget(this), "tabSetup");
  // The position in this array is the page number used throughout: fraPage, cmdOK, cmdCancel, the
  // captions and the tab orders are all indexed by it. A page that moves here has to move in
  // SetCaptions and SetTabOrders too.
  QWidget* pages[5] = {PersonalPage(), CommunicationPage(), ModePage(), DirectoryPage(),
                       EditorPage()};
  for (int p = 0; p < 5; ++p) {
    auto* page = new QWidget;
    fraPage[p] = Named(new QGroupBox(page), QString("fraPage%1").arg(p));
    auto* inside = new QVBoxLayout(fraPage[p]);
    // The page widgets were created without a parent; adding them to the layout gives them one,
    // and with it an owner that deletes them.
    inside->addWidget(pages[p]);
    inside->addStretch();
    cmdOK[p] = Named(new QPushButton("OK", page), QString("cmdOK%1").arg(p));
    cmdCancel[p] = Named(new QPushButton(page), QString("cmdCancel%1").arg(p));
    connect(cmdOK[p], &QPushButton::clicked, this, &frmSetup::Ok);
    connect(cmdCancel[p], &QPushButton::clicked, this, &frmSetup::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK[p]);
    buttons->addWidget(cmdCancel[p]);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraPage[p]);
    layout->addLayout(buttons);
    // The tab gets an empty title for now, which SetCaptions fills in.
    tabSetup->addTab(page, QString());
  }
  // Each page's OK is the default button while its page is shown.
  connect(tabSetup, &QTabWidget::currentChanged, this, [this](int p) {
    for (int i = 0; i < 5; ++i) cmdOK[i]->setDefault(i == p);
  });
  // The first tab became current inside the loop, before the connection above existed, so its
  // button is set by hand.
  cmdOK[0]->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabSetup);

  SetCaptions();
  SetTabOrders();
  // The order below matters: Fill must come before selectAll, because setting the text drops the
  // selection, and the captions must be in place before sizeHint is asked for the size.
  Fill();
  // Typing replaces the call sign (at a first start "NOCALL").
  txtMyCall->setFocus();
  txtMyCall->selectAll();

  const double dpi = LogicalDpi(this);
  resize(QSize(TwipsToPixels(kWidthTwips, dpi), TwipsToPixels(kHeightTwips, dpi))
             .expandedTo(sizeHint()));
  CentreOnScreen(this);
}

QWidget* frmSetup::PersonalPage() {
  auto* w = new QWidget;
  lblMyCall = new QLabel(w);
  lblFwdCall = new QLabel(w);
  lblMyName = new QLabel(w);
  lblTimeZone = new QLabel(w);
  txtMyCall = Box(w, "txtMyCall");
  // The limit holds for setText as well as for typing: a text of eight characters put in by Fill
  // would show its first six.
  txtMyCall->setMaxLength(6);
  txtFwdCall = Box(w, "txtFwdCall");
  txtFwdCall->setMaxLength(39);
  txtMyName = Box(w, "txtMyName");
  txtMyName->setMaxLength(79);
  cboTimeZone = List(w, "cboTimeZone", TimeZoneList());
  auto* grid = new QGridLayout(w);
  grid->addWidget(lblMyCall, 0, 0);
  grid->addWidget(txtMyCall, 0, 1);
  grid->addWidget(lblFwdCall, 1, 0);
  grid->addWidget(txtFwdCall, 1, 1, 1, 2);
  grid->addWidget(lblMyName, 2, 0);
  grid->addWidget(txtMyName, 2, 1, 1, 2);
  grid->addWidget(lblTimeZone, 3, 0);
  grid->addWidget(cboTimeZone, 3, 1);
  fraLanguage = Named(new QGroupBox(w), "fraLanguage");
  languageGroup_ = new QButtonGroup(this);
  auto* languages = new QHBoxLayout(fraLanguage);
  // The two names are not translated and SetCaptions leaves them alone, so a user can find their
  // own language whichever one the dialog is in.
  const char* names[] = {"日本語", "English"};
  for (int i = 0; i < 2; ++i) {
    optLanguage[i] = Named(new QRadioButton(QString::fromUtf8(names[i]), fraLanguage),
                           QString("optLanguage%1").arg(i));
    // The ids are the values of LanguageEnglish, 0 for Japanese and 1 for English, so the handler
    // below can store the id directly.
    languageGroup_->addButton(optLanguage[i], i);
    languages->addWidget(optLanguage[i]);
  }
  languages->addStretch(1);
  grid->addWidget(fraLanguage, 4, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(5, 1);
  // idClicked is sent for the user's clicks, not for setChecked, so Fill can mark the current
  // language without changing the program state. The captions are set after the state because they
  // are chosen by it.
  connect(languageGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    AppState().LanguageEnglish = id;
    SetCaptions();
  });
  return w;
}

QWidget* frmSetup::CommunicationPage() {
  auto* w = new QWidget;
  fraLink = Named(new QGroupBox(w), "fraLink");
  linkGroup_ = new QButtonGroup(this);
  auto* link = new QHBoxLayout(fraLink);
  for (int i = 0; i < 2; ++i) {
    optLink[i] = Named(new QRadioButton(fraLink), QString("optLink%1").arg(i));
    linkGroup_->addButton(optLink[i], i);
    link->addWidget(optLink[i]);
  }
  lblBaud = new QLabel(w);
  cboBaud = List(w, "cboBaud", BaudList());
  fraPort = Named(new QGroupBox(w), "fraPort");
  portGroup_ = new QButtonGroup(this);
  auto* port = new QHBoxLayout(fraPort);
  for (int i = 0; i < 4; ++i) {
    // The id counts from 0 and the caption from 1: port 0 is COM1 and port 3 is COM4.
    optPort[i] =
        Named(new QRadioButton(QString("COM%1").arg(i + 1), fraPort), QString("optPort%1").arg(i));
    portGroup_->addButton(optPort[i], i);
    port->addWidget(optPort[i]);
  }
  lblDevice = new QLabel(w);
  cboDevice = Named(new QComboBox(w), "cboDevice");
  // Editable because the list holds just examples of the network forms; another host or port has
  // to be typed.
  cboDevice->setEditable(true);
  cboDevice->addItem(QString());  // the port number decides
  const std::vector<std::string> serial = SerialDevices();
  for (const std::string& d : serial) cboDevice->addItem(QString::fromStdString(d));
  // A soundcard modem on this computer, at the AGW and KISS ports Direwolf opens by default,
  // and each serial device as a KISS TNC.
  cboDevice->addItem(QStringLiteral("agw:127.0.0.1:8000"));
  cboDevice->addItem(QStringLiteral("kiss:127.0.0.1:8001"));
  // The second pass over the same devices puts the prefix before each: "/dev/ttyUSB0" is also
  // offered as "kiss:/dev/ttyUSB0".
  for (const std::string& d : serial) cboDevice->addItem(QString::fromStdString("kiss:" + d));
  fraFlow = Named(new QGroupBox(w), "fraFlow");
  flowGroup_ = new QButtonGroup(this);
  auto* flow = new QHBoxLayout(fraFlow);
  for (int i = 0; i < 2; ++i) {
    optFlow[i] = Named(new QRadioButton(fraFlow), QString("optFlow%1").arg(i));
    flowGroup_->addButton(optFlow[i], i);
    flow->addWidget(optFlow[i]);
  }
  lblSendDelay = new QLabel(w);
  txtSendDelay = Box(w, "txtSendDelay");
  // Nine digits make at most 999999999, which still fits a 32-bit int.
  txtSendDelay->setMaxLength(9);
  fraTimeOut = Named(new QGroupBox(w), "fraTimeOut");
  lblSendTimeOut = new QLabel(fraTimeOut);
  lblRcvTimeOut = new QLabel(fraTimeOut);
  cboSendTimeOut = List(fraTimeOut, "cboSendTimeOut", TimeOutList());
  cboRcvTimeOut = List(fraTimeOut, "cboRcvTimeOut", TimeOutList());
  auto* timeOut = new QHBoxLayout(fraTimeOut);
  timeOut->addWidget(lblRcvTimeOut);
  timeOut->addWidget(cboRcvTimeOut);
  timeOut->addWidget(lblSendTimeOut);
  timeOut->addWidget(cboSendTimeOut);
  timeOut->addStretch();

  auto* grid = new QGridLayout(w);
  grid->addWidget(fraLink, 0, 0, 1, 2);
  grid->addWidget(lblBaud, 0, 2);
  grid->addWidget(cboBaud, 0, 3);
  grid->addWidget(fraPort, 1, 0, 1, 4);
  grid->addWidget(lblDevice, 2, 0);
  grid->addWidget(cboDevice, 2, 1, 1, 3);
  grid->addWidget(fraTimeOut, 3, 0, 1, 4);
  grid->addWidget(lblSendDelay, 4, 0);
  grid->addWidget(txtSendDelay, 4, 1);
  grid->addWidget(fraFlow, 4, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  return w;
}

QWidget* frmSetup::ModePage() {
  auto* w = new QWidget;
  modeGroup_ = new QButtonGroup(this);
  auto* layout = new QVBoxLayout(w);
  for (int i = 0; i < 4; ++i) {
    optMode[i] = Named(new QRadioButton(w), QString("optMode%1").arg(i));
    // The id is the mode number that Fill and Ok exchange with the form, so a new order of the
    // buttons would change the meaning of values already stored.
    modeGroup_->addButton(optMode[i], i);
    layout->addWidget(optMode[i]);
  }
  return w;
}

QWidget* frmSetup::DirectoryPage() {
  auto* w = new QWidget;
  txtMsgDir = Box(w, "txtMsgDir");
  drvMsg = Named(new QComboBox(w), "drvMsg");
  drvMsg->addItems(Places());
  dirMsg = Named(new DirList(w), "dirMsg");
  // A choice here travels in one direction: DriveChosen sets the folder list, whose pathChanged
  // fills the text box. activated is not sent by setCurrentIndex, so FillDirectory can select a
  // place without starting that chain.
  connect(drvMsg, &QComboBox::activated, this, &frmSetup::DriveChosen);
  connect(dirMsg, &DirList::pathChanged, this, [this](const QString& path) {
    // While FillDirectory runs, the folder list may stand on a parent of the stored directory;
    // without the flag that parent would be written into the box.
    if (!filling_) txtMsgDir->setText(path);
  });
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(txtMsgDir);
  layout->addWidget(drvMsg);
  layout->addWidget(dirMsg, 1);
  return w;
}

QWidget* frmSetup::EditorPage() {
  auto* w = new QWidget;
  lblEditor = new QLabel(w);
  txtEditor = Box(w, "txtEditor");
  cmdEditor = Named(new QPushButton(w), "cmdEditor");
  connect(cmdEditor, &QPushButton::clicked, this, &frmSetup::Browse);
  auto* layout = new QGridLayout(w);
  layout->addWidget(lblEditor, 0, 0, 1, 2);
  layout->addWidget(txtEditor, 1, 0);
  layout->addWidget(cmdEditor, 1, 1);
  layout->setColumnStretch(0, 1);
  return w;
}

void frmSetup::SetCaptions() {
  setWindowTitle(Text("VXQ-NEWS環境設定", "VXQ-NEWS Setup"));
  // One string per language holds the five tab titles in page order. value(p) gives an empty title
  // if a part is missing, where an index would run past the end.
  const QStringList tabs = Text("個人情報;通信;動作ﾓｰﾄﾞ;ﾃﾞｨﾚｸﾄﾘ;外部ﾌﾟﾛｸﾞﾗﾑ",
                                "Personal;Communication;Mode;Directory;Ext Program")
                               .split(';');
  const char* frames[5][2] = {{"個人情報", "Personal"},
                              {"通信設定", "Communication"},
                              {"動作モード", "Mode"},
                              {"ディレクトリ", "Directory"},
                              {"外部プログラム設定", "External Program"}};
  for (int p = 0; p < 5; ++p) {
    tabSetup->setTabText(p, tabs.value(p));
    fraPage[p]->setTitle(Text(frames[p][0], frames[p][1]));
    cmdCancel[p]->setText(Text("ｷｬﾝｾﾙ", "Cancel"));
  }
  lblMyCall->setText(Text("コールサイン", "Callsign"));
  lblFwdCall->setText(Text("ホームＲＢＢＳ", "Home RBBS"));
  lblMyName->setText(Text("使用者名", "Name"));
  lblTimeZone->setText("TimeZone");
  fraLanguage->setTitle(Text("言語", "Language"));
  fraLink->setTitle(Text("接続方法", "Connect Method"));
  optLink[0]->setText("TNC");
  optLink[1]->setText(Text("直結", "Serial Link"));
  lblBaud->setText(Text("通信速度", "Speed"));
  fraPort->setTitle(Text("通信ポート", "Com Port"));
  lblDevice->setText(Text("通信デバイス", "Device"));
  cboDevice->setToolTip(
      Text("空欄: 通信ポートの /dev/ttyS; 他に tcp:ホスト:ポート, agw:ホスト:ポート[/N], "
           "kiss:ホスト:ポート[/N], kiss:デバイス[@速度[/N]]",
           "Empty: the Com Port's /dev/ttyS; also tcp:HOST:PORT, agw:HOST:PORT[/N], "
           "kiss:HOST:PORT[/N], kiss:DEVICE[@BAUD[/N]]"));
  fraFlow->setTitle(ToQt(ToSjis("フロー制御")));
  optFlow[0]->setText(ToQt(ToSjis("ﾊｰﾄﾞﾌﾛｰ")));
  optFlow[1]->setText(ToQt(ToSjis("ｿﾌﾄﾌﾛｰ")));
  lblSendDelay->setText(ToQt(ToSjis("送信ディレイ")));
  fraTimeOut->setTitle(Text("通信ﾀｲﾑｱｳﾄ時間", "Time out(min)"));
  lblSendTimeOut->setText(Text("送信ﾀｲﾑｱｳﾄ(分)", "Send"));
  lblRcvTimeOut->setText(Text("受信ﾀｲﾑｱｳﾄ(分)", "Rcv"));
  optMode[0]->setText(Text("ＦＷＤ転送", "Forward Protocol"));
  optMode[1]->setText(Text("オートパイロット", "Auto Pilot"));
  optMode[2]->setText(ToQt(ToSjis("ＤＪＬ－ＭＢ互換")));
  optMode[3]->setText(ToQt(ToSjis("ＡＴＥＲＭ互換")));
  // Replaces the title the loop above gave this page, so it must stay after the loop.
  fraPage[3]->setTitle(Text("メッセージ格納ディレクトリ", "Message Directory"));
  lblEditor->setText(Text("テキストエディタ", "External Editor"));
  cmdEditor->setText(Text("参照", "Reference"));
}

// Links each widget to the next within its page and ends the chain with OK and Cancel. For the
// editor page this makes three links: text box to browse button, to OK, to Cancel. It needs all
// the pages built, since it takes the pointers as they are.
void frmSetup::SetTabOrders() {
  const std::vector<std::vector<QWidget*>> orders = {
      {txtMyCall, txtFwdCall, txtMyName, cboTimeZone},
      {optLink[0], optLink[1], cboBaud, optPort[0], optPort[1], optPort[2], optPort[3], cboDevice,
       cboRcvTimeOut, cboSendTimeOut, txtSendDelay, optFlow[0], optFlow[1]},
      {optMode[0], optMode[1], optMode[2], optMode[3]},
      {txtMsgDir, drvMsg, dirMsg},
      {txtEditor, cmdEditor},
  };
  for (int p = 0; p < 5; ++p) {
    std::vector<QWidget*> chain = orders[p];
    chain.push_back(cmdOK[p]);
    chain.push_back(cmdCancel[p]);
    for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  }
}

void frmSetup::Fill() {
  const SetupForm f = CurrentSetup();
  txtMyCall->setText(ToQt(f.myCall));
  txtFwdCall->setText(ToQt(f.homeRbbs));
  txtMyName->setText(ToQt(f.myName));
  Choose(cboTimeZone, ToQt(f.timeZone));
  // Button 0 is the TNC and button 1 the direct link; Ok reads the choice back from button 0
  // alone.
  Check(linkGroup_, f.tnc ? 0 : 1);
  Choose(cboBaud, ToQt(f.baud));
  Check(portGroup_, f.port);
  // On an editable combo box this sets the edit text and adds no entry, so any stored device can
  // be shown without Choose.
  cboDevice->setCurrentText(QString::fromStdString(f.device));
  Check(flowGroup_, f.flow);
  txtSendDelay->setText(ToQt(f.sendDelay));
  Choose(cboRcvTimeOut, ToQt(f.rcvTimeOut));
  Choose(cboSendTimeOut, ToQt(f.sendTimeOut));
  Check(modeGroup_, f.mode);
  FillDirectory(QString::fromStdString(f.msgDir));
  txtEditor->setText(QString::fromStdString(f.editor));
  // Taken before the user can click a language button, so it is the value reject has to give back.
  languageAtOpen_ = AppState().LanguageEnglish;
  Check(languageGroup_, f.language);
}

// The box shows the stored directory as it is, even one that does not exist; the lists show
// the nearest folder that does.
void frmSetup::FillDirectory(const QString& dir) {
  filling_ = true;
  const QString shown = NearestDirectory(dir);
  int best = 0;
  for (int i = 0; i < drvMsg->count(); ++i) {
    const QString place = drvMsg->itemText(i);
    // Picks the longest place that contains the folder. With "/", "/home/op" and "/media/usb", the
    // folder "/home/op/msgs" fits the first two and the longer "/home/op" wins. The added slash
    // stops "/home/op2" from matching "/home/op"; the root already ends in one, and "//" would
    // match nothing.
    if ((shown == place || shown.startsWith(place == "/" ? place : place + "/")) &&
        place.size() > drvMsg->itemText(best).size())
      best = i;
  }
  drvMsg->setCurrentIndex(best);
  dirMsg->SetPath(shown);
  // The box gets dir and not shown, so pressing OK without touching this page keeps the stored
  // directory even while it is absent.
  txtMsgDir->setText(dir);
  filling_ = false;
}

void frmSetup::DriveChosen(int index) {
  const QString place = drvMsg->itemText(index);
  // A place that cannot be shown (gone since the list was made) is passed over.
  if (QFileInfo(place).isDir()) dirMsg->SetPath(place);
}

void frmSetup::Browse() {
  Trace("frmSetup_cmdEditor_Click");
  // The box may hold a command with arguments, so its first word is taken as the program:
  // "/usr/bin/gedit --wait" starts the chooser in "/usr/bin". An empty box or a bare program name
  // has no absolute path and starts there too.
  const QFileInfo current(QProcess::splitCommand(txtEditor->text()).value(0));
  const QString start = current.isAbsolute() ? current.path() : QString("/usr/bin");
  const std::optional<QString> chosen = chooseEditor(start);
  if (chosen) txtEditor->setText(QString::fromStdString(EditorCommandFor(chosen->toStdString())));
  // Sets the current directory to the program directory again whatever the chooser did to it, also
  // after a cancelled choice.
  QDir::setCurrent(QString::fromStdString(AppState().ProgramDir));
}

void frmSetup::Ok() {
  SetupForm f;
  f.myCall = FromQt(txtMyCall->text());
  f.homeRbbs = FromQt(txtFwdCall->text());
  f.myName = FromQt(txtMyName->text());
  f.timeZone = FromQt(cboTimeZone->currentText());
  f.tnc = optLink[0]->isChecked();
  f.baud = FromQt(cboBaud->currentText());
  // checkedId is -1 when no button is checked, and that goes into the form as it is, here and for
  // the mode. The link, the flow control and the language fall back to a value instead: serial
  // link, 1 and 0.
  f.port = portGroup_->checkedId();
  // The device, the directory and the editor are converted with toStdString, which gives UTF-8,
  // and Fill reads them with fromStdString. The other texts use the pair FromQt and ToQt. A field
  // must use the same pair in both functions.
  f.device = cboDevice->currentText().trimmed().toStdString();
  f.flow = optFlow[0]->isChecked() ? 0 : 1;
  f.sendDelay = FromQt(txtSendDelay->text());
  f.rcvTimeOut = FromQt(cboRcvTimeOut->currentText());
  f.sendTimeOut = FromQt(cboSendTimeOut->currentText());
  f.mode = modeGroup_->checkedId();
  f.msgDir = txtMsgDir->text().toStdString();
  f.editor = txtEditor->text().toStdString();
  f.language = languageGroup_->checkedId() == 1 ? 1 : 0;
  // If saving fails the dialog stays open with all entries, and neither the notices below nor
  // accept are reached.
  if (!Written(SaveSetup(f))) return;
  // Stored all the same: the TNC may be unplugged just now.
  if (!f.device.empty())
    if (const std::string problem = DeviceProblem(f.device); !problem.empty())
      Ui().MessageBox(problem, BoxIcon::Exclamation, kBoxTitle);
  if (AppState().FirstStart) {
    Ui().MessageBox(Bilingual("ＶＸＱ－ＮＥＷＳを再起動して下さい。", "Start VXQ-NEWS again."),
                    BoxIcon::Information, kBoxTitle);
  } else {
    Ui().MessageBox(SetupNoticeText(), BoxIcon::Information, kBoxTitle);
  }
  // accept does not pass through reject, so the language chosen in the dialog stays in force.
  accept();
}

void frmSetup::reject() {
  // Restored before the message below, so that its text is again in the language from before the
  // dialog.
  AppState().LanguageEnglish = languageAtOpen_;  // the language tried is not kept
  if (AppState().FirstStart)
    Ui().MessageBox(Bilingual("初期設定はキャンセルされました。", "The first setup was cancelled."),
                    BoxIcon::Information, kBoxTitle);
  QDialog::reject();
}

}  // namespace vxq::ui
