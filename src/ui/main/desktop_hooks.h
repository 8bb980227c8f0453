// The desktop program's hooks: every place where the engine calls up into a window, and the
// engine's own hooks between its floors (InstallEngineHooks), put in by one function at the
// program's start and taken back when it ends.
#pragma once

namespace vxq::ui {

class Program;

// Before the settings load. The hooks reach the windows through `program` when they run, so
// a hook that strikes before the main window exists does nothing.
void InstallDesktopHooks(Program& program);
void RemoveDesktopHooks();

}  // namespace vxq::ui
