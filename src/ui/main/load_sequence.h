// The first load of the message index behind the splash window.
#pragma once

#include <functional>

namespace vxq::ui {

// Shows frmOpen without waiting for it, pauses `pauseMs` on the timer window's tick timer
// (window events run meanwhile), then loads the index (or the DJL mailbox) with its progress
// drawn on the splash, which goes away at the end.
void RunLoadSequence(int pauseMs);

// Runs `job` (the compaction) with the progress window frmCount showing its bar.
void WithCountWindow(const std::function<void()>& job);

}  // namespace vxq::ui
