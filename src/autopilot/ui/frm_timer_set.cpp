/*
 * Builds the dialog, fills it from CurrentTimerSettings and enables only the boxes that the switch
 * and the chosen mode allow. The mode buttons and the switch each have a handler for this, and the
 * switch's handler builds on the other. OK gathers all the fields into one TimerSettingsForm for
 * SaveTimerSettings, whose answer carries both the result of the write and the field found wrong.
 * The dialog closes as accepted only when the write succeeded and no field is wrong.
 */
#include "autopilot/ui/frm_timer_set.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "autopilot/timer_settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

QString Text(const char* japanese, const char* english) {
  return ToQt(Bilingual(japanese, english));
}

// Sets no validator or length limit, so a box takes whatever is typed; a wrong entry comes to
// light only in Ok, from the result of the save.
QLineEdit* TimeBox(QWidget* parent, const char* name, int width) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFixedWidth(width);
  box->setAlignment(Qt::AlignRight);
  return box;
}

}  // namespace

frmTimerSet::frmTimerSet(QWidget* parent) : QDialog(parent) {
  Trace("frmTimerSet_Load");
  setObjectName("frmTimerSet");
  setModal(true);
  setWindowTitle(Text("タイマー設定", "Timer Set"));

  chkTimerOn = new QCheckBox(Text("タイマー起動で通信を行う", "Communicates by timer set"), this);
  chkTimerOn->setObjectName("chkTimerOn");
  const char* modeTexts[2][2] = {
      {"指定した時間に通信開始", "Begins the Commuication at the specified time"},
      {"指定した時間間隔に通信開始", "Begins the Commuication at the specified inteval"}};
  for (int i = 0; i < 2; ++i) {
    // Both buttons are children of the dialog itself, not of the frames they govern: Qt makes
    // radio buttons exclusive among siblings, so checking one clears the other. The index is also
    // the stored kind, 0 for times of day and 1 for the interval.
    optTimerMode[i] = new QRadioButton(Text(modeTexts[i][0], modeTexts[i][1]), this);
    optTimerMode[i]->setObjectName(QString("optTimerMode%1").arg(i));
    connect(optTimerMode[i], &QRadioButton::clicked, this, &frmTimerSet::ModeChosen);
  }

  fraTimer = new QGroupBox(Text("通信起動時間設定", "Start Time"), this);
  fraTimer->setObjectName("fraTimer");
  txtStartHour = TimeBox(fraTimer, "txtStartHour", 40);
  txtEndHour = TimeBox(fraTimer, "txtEndHour", 40);
  txtMinutes = TimeBox(fraTimer, "txtMinutes", 40);
  const char* words[4][2] = {
      {"時から", "to"}, {"時までの間に", ""}, {" 毎時", ""}, {"分に通信開始", "Minutes"}};
  for (int i = 0; i < 4; ++i) {
    lblTimer[i] = new QLabel(Text(words[i][0], words[i][1]), fraTimer);
    lblTimer[i]->setObjectName(QString("lblTimer%1").arg(i));
  }
  auto* times = new QGridLayout(fraTimer);
  times->addWidget(txtStartHour, 0, 0);
  times->addWidget(lblTimer[0], 0, 1);
  times->addWidget(txtEndHour, 0, 2);
  times->addWidget(lblTimer[1], 0, 3);
  times->addWidget(lblTimer[2], 1, 1, Qt::AlignRight);
  times->addWidget(txtMinutes, 1, 2);
  times->addWidget(lblTimer[3], 1, 3);
  // Column 4 holds no widget; it takes the spare width and keeps the boxes and words together on
  // the left.
  times->setColumnStretch(4, 1);

  fraTimer1 = new QGroupBox(Text("通信起動時間間隔設定", "Interval Time"), this);
  fraTimer1->setObjectName("fraTimer1");
  txtIntervalMinutes = TimeBox(fraTimer1, "txtIntervalMinutes", 56);
  lblInterval = new QLabel(Text("分毎に通信開始", "Minutes"), fraTimer1);
  lblInterval->setObjectName("lblInterval");
  auto* interval = new QHBoxLayout(fraTimer1);
  interval->addWidget(txtIntervalMinutes);
  interval->addWidget(lblInterval);
  interval->addStretch();

  cmdOk = new QPushButton("OK", this);
  cmdOk->setObjectName("cmdOk");
  cmdOk->setDefault(true);
  cmdCancel = new QPushButton(Text("ｷｬﾝｾﾙ", "Cancel"), this);
  cmdCancel->setObjectName("cmdCancel");
  connect(cmdOk, &QPushButton::clicked, this, &frmTimerSet::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // clicked comes from the user only, not from setChecked, so filling the form does not run the
  // handlers and the constructor calls TimerOnClicked itself.
  connect(chkTimerOn, &QCheckBox::clicked, this, &frmTimerSet::TimerOnClicked);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chkTimerOn);
  layout->addWidget(optTimerMode[0]);
  layout->addWidget(fraTimer);
  layout->addWidget(optTimerMode[1]);
  layout->addWidget(fraTimer1);
  layout->addLayout(buttons);

  const TimerSettingsForm form = CurrentTimerSettings();
  chkTimerOn->setChecked(form.on);
  txtStartHour->setText(ToQt(form.startHour));
  txtEndHour->setText(ToQt(form.endHour));
  txtMinutes->setText(ToQt(form.minutes));
  txtIntervalMinutes->setText(ToQt(form.interval));
  // kind is used as an index here, so it must be 0 or 1.
  optTimerMode[form.kind]->setChecked(true);
  // The boxes of the chosen kind, within what the switch allows.
  TimerOnClicked();

  // Must follow the layout and the texts, which determine the size hint, and precede the centring,
  // which uses width() and height(). With a parent frame at x 100, 800 wide, a 300 wide dialog
  // goes to 100 + 500 / 2 = 350.
  setFixedSize(sizeHint());
  if (parent) {
    const QRect frame = parent->frameGeometry();
    move(frame.x() + (frame.width() - width()) / 2, frame.y() + (frame.height() - height()) / 2);
  } else {
    CentreOnScreen(this);
  }
}

// Looks at the mode alone, not at the switch. That is enough for a click on a mode button, since
// these are enabled only while the switch is on.
void frmTimerSet::ModeChosen() {
  const bool times = optTimerMode[0]->isChecked();
  fraTimer->setEnabled(times);
  for (QLineEdit* box : {txtStartHour, txtEndHour, txtMinutes}) box->setEnabled(times);
  fraTimer1->setEnabled(!times);
  txtIntervalMinutes->setEnabled(!times);
}

void frmTimerSet::TimerOnClicked() {
  // Has to run first: it enables the chosen frame whatever the switch says, and the lines below
  // then narrow that. With the switch off both frames end up disabled, and their boxes with them,
  // though the chosen boxes keep their own enabled flag.
  ModeChosen();
  const bool on = chkTimerOn->isChecked();
  const bool times = optTimerMode[0]->isChecked();
  fraTimer->setEnabled(on && times);
  fraTimer1->setEnabled(on && !times);
  for (QRadioButton* option : optTimerMode) option->setEnabled(on);
}

void frmTimerSet::Ok() {
  // Takes the boxes of both modes, including the disabled ones, so the save gets the full set of
  // values.
  TimerSettingsForm form{chkTimerOn->isChecked(),      optTimerMode[0]->isChecked() ? 0 : 1,
                         FromQt(txtStartHour->text()), FromQt(txtEndHour->text()),
                         FromQt(txtMinutes->text()),   FromQt(txtIntervalMinutes->text())};
  const TimerSaved saved = SaveTimerSettings(form);
  const TimerField wrong = saved.wrong;
  // Refilled from the form after the save, so that the boxes show the values it holds by then,
  // even when the dialog stays open.
  txtStartHour->setText(ToQt(form.startHour));
  txtEndHour->setText(ToQt(form.endHour));
  txtIntervalMinutes->setText(ToQt(form.interval));
  // Comes before the check of the fields: after a failed write the dialog stays open and no time
  // setting message follows.
  if (!Written(saved.written)) return;
  if (wrong != TimerField::None) {
    Ui().MessageBox(Bilingual("時刻設定が間違っています。", "The time setting is wrong."),
                    BoxIcon::Exclamation, kBoxTitle);
    // The last branch catches every value not named before it, so a new TimerField would send the
    // user to the interval box unless it gets its own case.
    QLineEdit* box = wrong == TimerField::StartHour ? txtStartHour
                     : wrong == TimerField::EndHour ? txtEndHour
                     : wrong == TimerField::Minutes ? txtMinutes
                                                    : txtIntervalMinutes;
    box->setFocus();
    box->selectAll();
    return;
  }
  accept();
}

}  // namespace vxq::ui
