// The windows' pictures are compiled into the window library, a static library: the linker keeps
// them only when something names them.
#pragma once

namespace varkel::app {

// Makes the :/pictures resources available. Call once at start, before any window is made.
void registerPictures();

} // namespace varkel::app
