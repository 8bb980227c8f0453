/*
 * Turns the start and end of communication, waiting and composing into calls on the Ui() service.
 * ComStatusOn and ComStatusOff are a pair, and the second also empties the panels that describe
 * the current message.
 */
#include "core/indicators.h"

#include "core/log.h"
#include "core/services.h"
#include "core/state.h"

namespace vxq {

void ComStatusOn() {
  Ui().SetPanelText(Panel::Info, "");
  Ui().SetPanelText(Panel::StatusBar1, Bilingual("通信中", "Now Communication"));
  Ui().SetStopEnabled(true);
}

void ComStatusOff() {
  const std::string idle = Bilingual("非通信中", "");
  Ui().SetPanelText(Panel::Info, idle);
  Ui().SetPanelText(Panel::StatusBar1, idle);
  ComPanelClear();
  Ui().SetStopEnabled(false);
}

void ComPanelClear() {
  for (Panel p : {Panel::Rcv, Panel::Title, Panel::Call, Panel::Atbbs, Panel::ToField})
    Ui().SetPanelText(p, "");
}

// Sets a plain on/off state; no count of nested waits is kept here, so each MouseNormal asks for
// the normal pointer at once.
void MouseWait() {
  Trace("MouseWait");
  Ui().SetBusyPointer(true);
}

void MouseNormal() {
  Trace("MouseNormal");
  Ui().SetBusyPointer(false);
}

void ToolBarDisable() {
  Trace("ToolBarDisable");
  Ui().SetComposeEnabled(false);
}

void ToolBarEnable() {
  Trace("ToolBarEnable");
  Ui().SetComposeEnabled(true);
}

}  // namespace vxq
