// Compiled against one room only, to show which headers that room can reach: the build of this
// file must fail for a header of a room above (LAYER_PROBE_HEADER), and succeed for its own.
#include LAYER_PROBE_HEADER

int layerProbe() {
    return 0;
}
