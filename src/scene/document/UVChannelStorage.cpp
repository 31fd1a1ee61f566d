/*
 * Derives a channel's tile extent from its u, v, w triples: (0.5, 2.5, 0) and (1200, 0.3, 0) give
 * tileU 1000 and tileV 2.5.
 */
#include "UVChannelStorage.h"

#include <algorithm>

void UVChannelStorage::updateTileUsage()
{
    constexpr float maxTiles = 1000.0f;
    tileU = 0.0f;
    tileV = 0.0f;
    for (std::size_t i = 0; i + 1 < currentUVs.size(); i += 3) {
        tileU = std::max(tileU, std::min(currentUVs[i], maxTiles));
        tileV = std::max(tileV, std::min(currentUVs[i + 1], maxTiles));
    }
}
