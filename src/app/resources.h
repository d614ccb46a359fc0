// The windows' pictures are compiled in beside the window library (the sketch as the copy with
// its texts drawn as outlines, made when the program is built) and register themselves when the
// program starts.
#pragma once

namespace varkel::app {

// Makes sure the :/pictures resources are available; harmless when they already are. Call
// once at start, before any window is made.
void registerPictures();

} // namespace varkel::app
