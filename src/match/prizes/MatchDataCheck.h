#pragma once
// The match's data held against itself when it loads: what the level table asks for, what
// the rewards database and the scene can give. Each part checks its own fields beside its
// registration (a slot count of 0, a negative prize value); what only the parts together
// can tell is checked here, when the match scene loads: a level's prize IDs must be in the
// database, its slots must not outnumber the scene's tapes, and the prizes a match can put
// on the table must not be worth more than the 32-bit wealth counters hold.
#include <cstdint>
#include <string>

#include "match/levels/LevelsData.h"

namespace cantoss {

class RewardsDatabase;

// "" when the level table, the database and tapeCount tapes make a match that can be
// finished; else the first fault, naming the file and the field
// ("data/levels.json: levels: [2]: PrizeTypes: [1]: no prize \"dukc\" in data/rewards.json").
std::string CheckMatchData(const LevelsData& levels, const RewardsDatabase& rewards, int32_t tapeCount);

}  // namespace cantoss
