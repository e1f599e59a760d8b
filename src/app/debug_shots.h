// A developer's aid: VESKARIA_SHOT_PASSES=P1,P2,... takes a screenshot at those passes of a game,
// counted from its start, both while it is recorded and while it plays back, so the two can be
// compared picture for picture.
#pragma once

void screenshotAtGamePass(long pass); // asks the kit for one when `pass` is listed
