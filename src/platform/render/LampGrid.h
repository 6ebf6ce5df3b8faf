// The frame's lamps sorted into a grid over the ground around the camera: each cell keeps the
// few lamps that light it most, so a pixel weighs those few however many lamps the town has
// (the street lamps, every car's headlights). Two textures carry it to the mesh shader.
#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

class LampGrid {
public:
    static constexpr int Cells = 64;      // a side
    static constexpr float CellSize = 6;  // metres: 384 m square round the camera
    static constexpr int MaxSlots = 4;    // lamps a cell keeps at most
    static constexpr int MaxLamps = 255;  // the nearest this many lamps are sorted in
    static constexpr uint8_t None = 255;

    // As the mesh shader's lampLight takes one: position and range, colour times intensity
    // and kind (0 point, 1 spot), direction and the cosine of the half cone.
    struct Lamp {
        Vec4 pos, color, dir;
    };

    ~LampGrid();
    // Sorts the lamps into the cells round `centre`, `slots` (1 to 4) a cell. Lamps beyond
    // MaxLamps (the farthest from the centre) are left out.
    void build(std::vector<Lamp> lamps, const Vec3& centre, int slots);
    bool empty() const { return lamps_.empty(); }
    int slots() const { return slots_; }
    size_t lampCount() const { return lamps_.size(); }
    // The world x and z of the grid's corner cell's corner.
    Vec2 origin() const { return origin_; }
    // Lamp numbers of the cell holding world point (x, z), None-filled; all None outside.
    std::vector<int> lampsAt(float x, float z) const;

    // Into the two textures (needs a GL context) and bound on texture units `cellsUnit` and
    // `lampsUnit`.
    void upload();
    void bind(int cellsUnit, int lampsUnit) const;

private:
    std::vector<Lamp> lamps_;
    std::vector<uint8_t> cells_;  // 4 a cell, row by row (z), None where unused
    std::vector<float> scores_;   // the kept lamps' scores, 4 a cell
    Vec2 origin_{0};
    int slots_ = 0;
    unsigned cellTexture_ = 0, lampTexture_ = 0;
};
