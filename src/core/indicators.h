// Communication indicators, the screen pointer and the compose buttons.
#pragma once

namespace vxq {

void ComStatusOn();
void ComStatusOff();
void ComPanelClear();
void MouseWait();
void MouseNormal();
void ToolBarDisable();
void ToolBarEnable();

}  // namespace vxq
