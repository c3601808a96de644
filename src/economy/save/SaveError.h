#pragma once
// The error channel of the save file is the one of all outside data: the reason, and where
// it applies (the file's path, the byte offset of the binary form). It reads true when
// something failed; ToString() is the text to show.
#include "platform/engine/DataError.h"

namespace cantoss {

using SaveError = DataError;

}  // namespace cantoss
