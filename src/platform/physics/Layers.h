// Physics layers: 32 of them; ray casts skip the "ignore ray casts" layer unless asked.
#pragma once
#include <cstdint>

using LayerMask = uint32_t;

inline constexpr int LayerCount = 32;
inline constexpr int DefaultLayer = 0;
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
// What a ray cast hits when it names no mask.
inline constexpr LayerMask DefaultRaycastLayers = AllLayers & ~(1u << IgnoreRaycastLayer);

constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < LayerCount ? (1u << layer) : 0u; }
