// The program-wide services the engine runs on: the user-interface seam, the clock and the
// event pump. Front ends install theirs at start; tests install doubles.
#pragma once

#include "core/clock.h"
#include "core/ui_seam.h"

namespace vxq {

UserInterface& Ui();
Clock& Clk();
EventPump& Pump();

// Installs services; a null pointer keeps the current one. The objects must outlive their use.
void InstallServices(UserInterface* ui, Clock* clock, EventPump* pump);
// Puts back the built-in services: no windows, the system clock, poll().
void ResetServices();

}  // namespace vxq
