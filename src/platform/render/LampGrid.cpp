// Each lamp is scored in every cell its reach touches (its light on the ground there, a spot's
// only ahead of it) and each cell keeps its best few; then the two textures.
#include "platform/render/LampGrid.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cmath>

// Shares the lamps out over a square of ground cells, so that each cell names its strongest few,
// and hands the result to the shader as two textures. The order is build, upload, then bind: build
// works on the CPU alone, upload copies its cells and lamps, and bind only selects the textures. A
// cell holds lamp numbers, which index the lamp list as build left it. The destructor needs the GL
// context if upload ever ran.
LampGrid::~LampGrid() {
    if (cellTexture_) glDeleteTextures(1, &cellTexture_);
    if (lampTexture_) glDeleteTextures(1, &lampTexture_);
}

void LampGrid::build(std::vector<Lamp> lamps, const Vec3& centre, int slots) {
    slots_ = std::clamp(slots, 1, MaxSlots);
    const float half = Cells * CellSize * 0.5f;
    // Snapped down to whole cells, so cell borders stay put in the world while the centre moves: a
    // centre x of 10 gives (10 - 192) / 6 = -30.3, floored to -31, so -186.
    origin_ = Vec2(std::floor((centre.x - half) / CellSize) * CellSize, std::floor((centre.z - half) / CellSize) * CellSize);
    if (lamps.size() > size_t(MaxLamps)) {
        // Ordered by distance to the edge of a lamp's reach, so a far lamp with a long range can
        // outrank a nearer short one. This reorders the lamps, so their numbers need not match the
        // caller's order.
        std::nth_element(lamps.begin(), lamps.begin() + MaxLamps, lamps.end(), [&](const Lamp& a, const Lamp& b) {
            return glm::length(Vec3(a.pos) - centre) - a.pos.w < glm::length(Vec3(b.pos) - centre) - b.pos.w;
        });
        lamps.resize(size_t(MaxLamps));
    }
    lamps_ = std::move(lamps);
    // Four entries a cell even when fewer slots are in use; the spare ones stay None.
    cells_.assign(size_t(Cells * Cells * 4), None);
    scores_.assign(size_t(Cells * Cells * 4), 0.0f);
    for (size_t i = 0; i < lamps_.size(); ++i) {
        const Lamp& l = lamps_[i];
        const float range = l.pos.w;
        const float strength = 0.3f * l.color.r + 0.59f * l.color.g + 0.11f * l.color.b;
        if (!(range > 0) || !(strength > 0)) continue;
        // With the origin at -186, a lamp at x 10 with range 12 covers columns 30 to 34. One
        // wholly off the grid gets a first column past its last, and the loop does not run.
        const int x0 = std::max(0, int(std::floor((l.pos.x - range - origin_.x) / CellSize)));
        const int x1 = std::min(Cells - 1, int(std::floor((l.pos.x + range - origin_.x) / CellSize)));
        const int z0 = std::max(0, int(std::floor((l.pos.z - range - origin_.y) / CellSize)));
        const int z1 = std::min(Cells - 1, int(std::floor((l.pos.z + range - origin_.y) / CellSize)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // The cell's nearest ground point to the lamp, and its centre.
                const float cx0 = origin_.x + float(x) * CellSize, cz0 = origin_.y + float(z) * CellSize;
                const Vec3 nearest(std::clamp(l.pos.x, cx0, cx0 + CellSize), 0, std::clamp(l.pos.z, cz0, cz0 + CellSize));
                const Vec3 to = nearest - Vec3(l.pos.x, 0, l.pos.z);
                // Height counts by half: a lamp 6 m up over this cell gives 9, which at range 12
                // leaves 1 - 9 / 144, about 0.94 of its strength.
                const float d2 = glm::dot(to, to) + l.pos.y * l.pos.y * 0.25f;
                if (d2 >= range * range) continue;
                float score = strength * (1 - d2 / (range * range));
                if (l.color.w > 0.5f) {
                    // A spot lights the cells ahead of it (with a cell's slack), not those behind.
                    const Vec3 mid(cx0 + CellSize * 0.5f, 0, cz0 + CellSize * 0.5f);
                    const Vec3 toMid = mid - Vec3(l.pos);
                    const float len = glm::length(toMid);
                    const float slack = CellSize * 0.75f;
                    // Taking 0.25 off the cosine widens the cone: a half angle of 30 degrees
                    // passes cells out to about 52. The direction must have unit length for this
                    // to hold.
                    if (len > slack && glm::dot(toMid, Vec3(l.dir)) < (l.dir.w - 0.25f) * len) continue;
                }
                // Kept in order, best first.
                const size_t cell = size_t(z * Cells + x) * 4;
                // With three slots scoring 5, 3, 0, a new 4 stops at slot 1 and pushes the 3 to
                // slot 2. On equal scores the earlier lamp stays ahead.
                int at = slots_;
                while (at > 0 && scores_[cell + size_t(at - 1)] < score) --at;
                if (at >= slots_) continue;
                // Runs from the back, so that no entry is overwritten before it has moved.
                for (int k = slots_ - 1; k > at; --k) {
                    scores_[cell + size_t(k)] = scores_[cell + size_t(k - 1)];
                    cells_[cell + size_t(k)] = cells_[cell + size_t(k - 1)];
                }
                scores_[cell + size_t(at)] = score;
                // The number fits a byte and cannot be mistaken for None, since at most 255 lamps
                // remain and the last is 254.
                cells_[cell + size_t(at)] = uint8_t(i);
            }
    }
}

std::vector<int> LampGrid::lampsAt(float x, float z) const {
    std::vector<int> out(size_t(MaxSlots), None);
    const int cx = int(std::floor((x - origin_.x) / CellSize)), cz = int(std::floor((z - origin_.y) / CellSize));
    // Covers a call before the first build as well as points off the grid.
    if (cells_.empty() || cx < 0 || cz < 0 || cx >= Cells || cz >= Cells) return out;
    for (size_t k = 0; k < size_t(MaxSlots); ++k) out[k] = cells_[size_t(cz * Cells + cx) * 4 + k];
    return out;
}

void LampGrid::upload() {
    if (!cellTexture_) {
        glGenTextures(2, &cellTexture_);
        for (unsigned t : {cellTexture_, lampTexture_}) {
            glBindTexture(GL_TEXTURE_2D, t);
            // The texels are numbers and raw lamp data, so blending neighbours would name a lamp
            // that neither cell holds.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, cellTexture_);
    // The bytes are normalised, so lamp 7 reads in the shader as 7 / 255.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Cells, Cells, 0, GL_RGBA, GL_UNSIGNED_BYTE, cells_.data());
    // Three texels a lamp, in one row.
    std::vector<Vec4> texels;
    texels.reserve(std::max<size_t>(lamps_.size(), 1) * 3);
    for (const Lamp& l : lamps_) texels.insert(texels.end(), {l.pos, l.color, l.dir});
    // With no lamps a single zeroed one is sent, which keeps the texture from having zero width.
    if (texels.empty()) texels.assign(3, Vec4(0));
    glBindTexture(GL_TEXTURE_2D, lampTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, GLsizei(texels.size()), 1, 0, GL_RGBA, GL_FLOAT, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void LampGrid::bind(int cellsUnit, int lampsUnit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + cellsUnit));
    glBindTexture(GL_TEXTURE_2D, cellTexture_);
    glActiveTexture(GLenum(GL_TEXTURE0 + lampsUnit));
    glBindTexture(GL_TEXTURE_2D, lampTexture_);
    // Unit 0 is made active again, so later texture binds do not land on the lamps' unit.
    glActiveTexture(GL_TEXTURE0);
}
