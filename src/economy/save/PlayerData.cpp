/*
 * Instantiates the record store's members and static state once for all users of the header.
 */
#include "economy/save/PlayerData.h"

namespace cantoss {

template class PlayerDataHandler<PlayerData>;

}  // namespace cantoss
