// The component registry: kinds registered once, and how operations take their argument.
#include "platform/core/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {

// Registers small components and checks what the registry hands back, how operations convert their
// argument, and which hooks a kind reports. describe gives a class's fields and operations to its
// ComponentType; an operation is then found by name and called on an instance with an OpArg. The
// registration and operation tests each use a registry of their own, so no kinds carry over
// between them, and the hook test builds its types without one.
class Dial : public Component {
public:
    // -1 marks a value no operation has set, since 0 is what an unusable argument gives.
    int whole = -1;
    float fraction = -1;
    void setWhole(int v) { whole = v; }
    void setFraction(float v) { fraction = v; }
    static void describe(ComponentType<Dial>& type) {
        type.field("whole", &Dial::whole).setOptional();
        type.operation("SetWhole", &Dial::setWhole);
        type.operation("SetFraction", &Dial::setFraction);
    }
};

// Describes nothing and overrides no hook, so it serves both as the rival for a taken name and as
// the kind with an empty hook mask.
class OtherDial : public Component {
public:
    static void describe(ComponentType<OtherDial>&) {}
};

TEST(ComponentRegistryTest, RegisteringAKindAgainHandsBackTheFirstRegistration) {
    ComponentRegistry registry;
    ComponentType<Dial>& first = registry.add<Dial>("Dial");
    ComponentType<Dial>& again = registry.add<Dial>("Dial");
    EXPECT_EQ(&again, &first);
    // One field, not two: adding the kind again must not describe it into the same type a second
    // time.
    EXPECT_EQ(again.fields().size(), 1u);
    // The name belongs to another class, so this registration is refused. add still returns a
    // usable reference, but the registry neither lists the type nor finds it by its class.
    const ComponentType<OtherDial>& clash = registry.add<OtherDial>("Dial");
    EXPECT_EQ(clash.kind(), "Dial") << "the refused registration is still safe to read";
    ASSERT_EQ(registry.types().size(), 1u);
    EXPECT_EQ(registry.find("Dial"), &first);
    EXPECT_EQ(registry.find(std::type_index(typeid(Dial))), &first);
    EXPECT_EQ(registry.find(std::type_index(typeid(OtherDial))), nullptr);
}

TEST(ComponentRegistryTest, AnOperationTakesItsArgumentAndNumbersCrossOver) {
    ComponentRegistry registry;
    const ComponentTypeBase& type = registry.add<Dial>("Dial");
    struct Case {
        const char* operation;
        OpArg arg;
        int whole;
        float fraction;
    };
    // Each row gives the operation, its argument, then the whole and fraction expected. 2.6
    // becomes 3, so floats are rounded, not cut off; no argument gives 0, and so does the text
    // "7", which is not parsed as a number.
    const Case cases[] = {
        {"SetWhole", 3, 3, -1},          {"SetWhole", 2.6f, 3, -1}, {"SetWhole", OpArg{}, 0, -1},    {"SetWhole", "7", 0, -1},
        {"SetFraction", 1.5f, -1, 1.5f}, {"SetFraction", 2, -1, 2}, {"SetFraction", OpArg{}, -1, 0},
    };
    for (const Case& c : cases) {
        // A new Dial for each row, so the member its operation does not touch must still be -1.
        Dial dial;
        type.findOperation(c.operation)->call(dial, c.arg);
        EXPECT_EQ(dial.whole, c.whole) << c.operation << " given " << c.arg.index();
        EXPECT_EQ(dial.fraction, c.fraction) << c.operation << " given " << c.arg.index();
    }
}

}  // namespace

namespace {
// Overrides however they are declared: publicly, protected, privately, or in a base between.
class PublicFrame : public Component {
public:
    void onFrame() override {}
};
class ProtectedLateFrame : public Component {
protected:
    void onLateFrame() override {}
};
class PrivateZone : public Component {
    void onZoneEnter(Collider&, const std::string&) override {}
};
// Overrides one hook itself and inherits another, so its mask must combine both bits.
class InheritsFrame : public PublicFrame {
protected:
    void onPhysicsStep() override {}
};
}  // namespace

TEST(ComponentRegistryTest, AKindListsExactlyTheHooksItOverrides) {
    using C = Component;
    const struct {
        uint8_t hooks;
        uint8_t expected;
    } cases[] = {
        {ComponentType<OtherDial>("OtherDial").hooks(), 0},
        {ComponentType<PublicFrame>("PublicFrame").hooks(), C::HookFrame},
        {ComponentType<ProtectedLateFrame>("ProtectedLateFrame").hooks(), C::HookLateFrame},
        {ComponentType<PrivateZone>("PrivateZone").hooks(), C::HookZoneEnter},
        {ComponentType<InheritsFrame>("InheritsFrame").hooks(), uint8_t(C::HookFrame | C::HookPhysicsStep)},
    };
    // Compared as int because a uint8_t would be printed as a character when the check fails.
    for (const auto& c : cases) EXPECT_EQ(int(c.hooks), int(c.expected));
}
