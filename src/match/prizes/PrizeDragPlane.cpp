#include "match/prizes/PrizeDragPlane.h"

namespace cantoss {

namespace {

// Constant-initialised, so a source set while the libraries load is never overwritten.
PrizeDragPlaneSource gSource = nullptr;

}  // namespace

void SetPrizeDragPlaneSource(PrizeDragPlaneSource source) { gSource = source; }

touch::TouchPlane* PrizeDragPlane() { return gSource != nullptr ? gSource() : nullptr; }

}  // namespace cantoss
