// FBB's batch forwarding, for a partner whose SID has F: each side in turn proposes up to
// five messages ("FA"/"FB" lines and "F>" with a checksum), the other answers all of them
// in one "FS" line, and the accepted ones follow one after the other, compressed when both
// SIDs have B. "FF": nothing (more) to propose; "FQ" from the side that has nothing either
// ends the exchange.
#pragma once

#include <string>

#include "forward/fbb_proposal.h"
#include "forward/fwd_run.h"
#include "link/line.h"
#include "store/message_entry.h"

namespace vxq {

// The file that keeps the part of a compressed message whose transfer broke off, so that
// the next exchange asks for the rest only: the BID on the first line, then the bytes.
inline constexpr const char* kPartFileName = "FWDPART.B1";

// The exchange after both SIDs (we called, so we propose first). `statement` follows its
// steps for the report of an unexpected error.
FwdEnd FbbBatchExchange(Line& link, const SidFeatures& partner, int& statement);

// The MID a message without a BID is proposed with: its number and our call ("12_JA1ABC"),
// at most 12 characters as FBB takes them; the same in every exchange, so that a partner that
// has it already says so.
std::string ProposalBid(const MessageEntry& entry);

}  // namespace vxq
