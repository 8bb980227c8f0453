// A fresh engine: every program-wide object and hook put back as a program has them before
// its start. TestEnv does it when it is made and when it goes, so that no test finds what an
// earlier one left (a table, a timer count, a hook into a fixture that is gone).
#pragma once

namespace vxq::test {

// Program state, settings, the message table, the list menu and columns, the monitor, the
// run failure record, the time limit and the scheduler, the hooks of the store, the exchange
// and the windows, and the built-in services.
void FreshEngine();

}  // namespace vxq::test
