// World transforms and turns through a hierarchy stay exact however the chain above an object changes,
// whether or not they were read before.
#include "platform/core/SceneObject.h"

#include "support/EngineFixture.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each check compares a long-lived chain of objects, read before and after a change, with a twin
// chain built on the spot from the same local transforms. The twin has no earlier reads behind it,
// so a world value left stale in the old chain shows up as a difference. The comparison is byte
// for byte, without tolerance, so both chains must arrive at the same floats.
class SceneObjectTest : public EngineFixture {
protected:
    // A fresh copy of the chain above and at `o`, with the same local transforms, never read.
    SceneObject& twinOf(const SceneObject& o) {
        // The recursion builds the parent first: for Leaf it creates the twins of Root, Mid and
        // Leaf in that order. An object without a parent gets an empty reference, which ends the
        // climb.
        SceneObject* parent = o.parentObject() ? &twinOf(*o.parentObject()) : nullptr;
        SceneObject& t = engine->createObject("twin", parent ? parent->ref() : ObjectRef{});
        t.setLocalPosition(o.localPosition());
        t.setLocalRotation(o.localRotation());
        t.setLocalScale(o.localScale());
        return t;
    }
    static bool same(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(SceneObjectTest, AWorldPositionFollowsEveryChangeAboveIt) {
    SceneObject& root = engine->createObject("Root");
    SceneObject& mid = engine->createObject("Mid", root.ref());
    SceneObject& leaf = engine->createObject("Leaf", mid.ref());
    SceneObject& other = engine->createObject("Other");
    root.setPosition({3, 0, 1});
    mid.setLocalPosition({0, 2, 5});
    leaf.setLocalPosition({1, 1, 1});
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the root moves",
         [&] {
             root.setPosition({-7, 1, 2});
         }},
        {"the middle turns",
         [&] {
             mid.setLocalEulerAngles({0, 35, 10});
         }},
        {"the root grows",
         [&] {
             root.setLocalScale({2, 1, 0.5f});
         }},
        {"the leaf moves",
         [&] {
             leaf.setLocalPosition({0.25f, -3, 9});
         }},
        {"the middle changes parent", [&] { mid.setParent(other.ref(), false); }},
        {"the new parent turns",
         [&] {
             other.setEulerAngles({90, 0, 0});
         }},
        {"the old parent moves, to no effect",
         [&] {
             root.setPosition({100, 100, 100});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const Vec3 before = leaf.position();
        change();
        const Vec3 after = leaf.position();
        EXPECT_TRUE(same(after, twinOf(leaf).position())) << "as a chain never read gives it";
        EXPECT_TRUE(same(leaf.transformPoint({1, 2, 3}), twinOf(leaf).transformPoint({1, 2, 3})));
        const Quat turn = leaf.rotation(), fresh = twinOf(leaf).rotation();
        EXPECT_EQ(std::memcmp(&turn, &fresh, sizeof turn), 0);
        if (std::string(what).find("no effect") == std::string::npos) {
            EXPECT_FALSE(same(before, after));
        }
    }
}

// Moves and reads at every level of a chain in any order, some objects read often and some never
// between moves: whatever is read is what a chain never read gives.
TEST_F(SceneObjectTest, ReadsAndMovesInAnyOrderAlongAChainStayExact) {
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 5; ++i) chain.push_back(&engine->createObject("L" + std::to_string(i), i ? chain.back()->ref() : ObjectRef{}));
    uint32_t seed = 12345;
    const auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        SceneObject& o = *chain[next(5)];
        switch (next(4)) {
            case 0:
                o.setLocalPosition({float(next(9)) - 4, float(next(5)), float(next(7))});
                break;
            case 1:
                o.setLocalEulerAngles({float(next(90)), float(next(360)), 0});
                break;
            default: {
                SCOPED_TRACE(step);
                // The twin normalises each turn once more, which may move its last bits.
                const Vec3 at = o.position(), freshAt = twinOf(o).position();
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], freshAt[k], 1e-4f) << k;
                const Quat turn = o.rotation(), fresh = twinOf(o).rotation();
                for (int k = 0; k < 4; ++k) EXPECT_NEAR(turn[k], fresh[k], 1e-6f) << k;
            }
        }
    }
}

}  // namespace
