// The camera's spring arm: pulled in front of a wall at once and eased back out, level while the
// vehicle leans, raised while towing, turned by the look input and back behind; and, played
// over the tour and the driven scenarios, no frame whose arm or near plane is in a collider.
#include "platform/render/CameraRig.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/NavigationCommands.h"
#include "app/ScenarioScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <sstream>

namespace {

// A kinematic box to follow, its camera on an arm of 5 m behind it, and a wall 3 m behind it.
const char* const Yard = R"({
  "scene": "yard",
  "objects": [
    {"id": "ground", "name": "Ground", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [100, 1, 100]}]},
    {"id": "wall", "name": "Wall", "position": [0, 2, -3.5], "components": [{"kind": "BoxCollider", "size": [20, 4, 1]}]},
    {"id": "car", "name": "Car", "components": [
      {"kind": "BoxCollider", "size": [1.8, 1.4, 4], "center": [0, 0.7, 0]},
      {"kind": "Rigidbody", "isKinematic": true, "useGravity": false}], "children": [
      {"id": "trailer", "name": "Trailer", "active": false},
      {"id": "cam", "name": "Camera", "components": [
        {"kind": "Camera", "nearClip": 0.1},
        {"kind": "CameraRig", "pivotHeight": 1.5, "distance": 5, "pitch": 0, "towing": ["trailer"],
         "towHeight": 1, "towDistance": 2}]}]}
  ]
})";

class CameraRigTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("yard", Yard);
        frames(1);
    }
    CameraRig& rig() { return component<CameraRig>("Car/Camera"); }
    SceneObject& eye() { return object("Car/Camera"); }
};

TEST_F(CameraRigTest, AWallBehindPullsTheCameraInAtOnceAndItEasesBackOutOnceClear) {
    // The wall's face is 3 m behind the pivot: the sphere (0.3 m) stops in front of it, and the
    // arm rises to look down over the car rather than press against it.
    const float face = -3.0f + 0.3f - 0.01f;
    EXPECT_GT(eye().position().z, face);
    EXPECT_LT(eye().position().z, face + 0.2f);
    EXPECT_GT(eye().position().y, rig().pivot().y + 1.0f);

    object("Wall").setActive(false);
    frames(1);
    EXPECT_LT(rig().armLength(), 4.0f) << "the arm eases out, it does not jump";
    frames(180);
    EXPECT_NEAR(rig().armLength(), 5.0f, 0.05f);
    EXPECT_NEAR(eye().position().z, -5.0f, 0.05f);
    EXPECT_NEAR(eye().position().y, rig().pivot().y, 0.05f) << "level again once clear";

    object("Wall").setActive(true);
    frames(1);
    EXPECT_GT(eye().position().z, face) << "pulled in the frame the wall is back";
}

TEST_F(CameraRigTest, TheHorizonStaysLevelWhileTheVehicleLeansAndTheCameraFollowsItsHeading) {
    object("Wall").setActive(false);
    frames(180);
    object("Car").setEulerAngles({0, 0, 35});
    frames(2);
    EXPECT_NEAR(eye().right().y, 0.0f, 1e-4f) << "a lean does not tilt the view";
    object("Car").setEulerAngles({0, 90, 35});
    frames(1);
    const Vec3 behind = eye().position() - rig().pivot();
    EXPECT_LT(behind.x, -0.2f) << "the arm swings round behind the new heading with damping";
    EXPECT_LT(behind.z, -4.5f) << "but not all at once";
    frames(240);
    const Vec3 settled = eye().position() - rig().pivot();
    EXPECT_NEAR(settled.x, -5.0f, 0.05f);
    EXPECT_NEAR(settled.z, 0.0f, 0.05f);
    EXPECT_NEAR(eye().right().y, 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, TowingRaisesTheFramingAndTheLookInputTurnsTheViewUntilItEasesBackBehind) {
    object("Wall").setActive(false);
    frames(180);
    EXPECT_NEAR(rig().pivot().y, 1.5f, 1e-3f);
    object("Car/Trailer").setActive(true);
    frames(240);
    EXPECT_NEAR(rig().pivot().y, 2.5f, 0.02f);
    EXPECT_NEAR(rig().armLength(), 7.0f, 0.05f);
    EXPECT_LT(eye().forward().y, -0.05f) << "the raised view still looks down at the car";

    engine->input().addLook(90, 0);
    frames(1);
    EXPECT_NEAR(rig().orbitYaw(), 90.0f, 1e-3f);
    EXPECT_LT(eye().position().x - rig().pivot().x, -5.0f) << "swung out to the car's left";
    EXPECT_GT(eye().forward().x, 0.9f) << "so the view looks to the right";
    frames(30);
    EXPECT_NEAR(rig().orbitYaw(), 90.0f, 1e-3f) << "the view stays where it was turned for a moment";
    frames(300);
    EXPECT_NEAR(rig().orbitYaw(), 0.0f, 1.0f) << "then eases back behind";
}

// Counts the frames in which the camera in use rides an arm whose segment from the pivot to the
// camera, or to a corner of its near plane, crosses a solid collider that is not the followed
// object's own, in either direction, as the physics' own ray casts see them.
class ArmAudit : public EngineModule {
public:
    explicit ArmAudit(Engine& engine) : engine_(engine) {}
    void draw() override {
        Camera* camera = Camera::current(engine_);
        CameraRig* rig = camera ? camera->object().getComponent<CameraRig>() : nullptr;
        if (!rig || !rig->isActiveAndEnabled()) return;
        ++rigged;
        if (rig->armLength() < rig->distance - 0.1f) ++pulledIn;
        if (const Collider* c = crossing(*camera, *rig)) {
            if (bad.size() < 10) {
                const Vec3 p = camera->object().position();
                std::ostringstream line;
                line << "frame " << engine_.time().frameCount << ": " << camera->object().name() << " arm crosses " << c->object().name()
                     << " (camera at " << p.x << " " << p.y << " " << p.z << ")";
                bad.push_back(line.str());
            }
            ++frames;
        }
    }
    // The collider the arm or the near plane of this rigged camera is in, or null.
    const Collider* crossing(const Camera& camera, const CameraRig& rig) {
        const SceneObject& view = camera.object();
        SceneObject* followed = rig.target ? rig.target.get() : view.parent().get();
        const float halfHeight = camera.nearClip * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
        const float halfWidth = halfHeight * 16.0f / 9.0f;
        const Vec3 centre = view.position() + view.forward() * camera.nearClip;
        const Vec3 ends[] = {view.position(), centre + view.right() * halfWidth + view.up() * halfHeight,
                             centre - view.right() * halfWidth + view.up() * halfHeight,
                             centre + view.right() * halfWidth - view.up() * halfHeight,
                             centre - view.right() * halfWidth - view.up() * halfHeight};
        LayerMask layers = AllLayers;
        for (int l : rig.ignoreLayers) layers &= ~layerBit(l);
        for (const Vec3& end : ends) {
            if (const Collider* c = crossed(rig.pivot(), end, followed, layers)) return c;
            if (const Collider* c = crossed(end, rig.pivot(), followed, layers)) return c;
        }
        return nullptr;
    }
    int frames = 0;
    int rigged = 0;
    int pulledIn = 0;  // frames with the arm pulled in by something in the way
    std::vector<std::string> bad;

private:
    const Collider* crossed(Vec3 from, const Vec3& to, const SceneObject* followed, LayerMask layers) {
        for (int tries = 0; tries < 8; ++tries) {
            const Vec3 d = to - from;
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            RaycastHit hit;
            if (!(length > 1e-4f) || !physics::raycast(engine_, from, d / length, length, &hit, layers)) return nullptr;
            const SceneObject& o = hit.collider->object();
            if (!followed || (&o != followed && !o.isDescendantOf(*followed))) return hit.collider;
            from = hit.point + d / length * 0.01f;  // the followed object's own: look on past it
        }
        return nullptr;
    }
    Engine& engine_;
};

// The audit itself: it finds the wall between the pivot and a camera put behind it, and the
// near plane of a camera put right against it.
TEST_F(CameraRigTest, TheAuditSeesAnArmThroughTheWallAndANearPlaneInIt) {
    ArmAudit audit(*engine);
    const Camera& camera = component<Camera>("Car/Camera");
    EXPECT_EQ(audit.crossing(camera, rig()), nullptr);
    eye().setPosition({0, 1.5f, -4.5f});
    const Collider* through = audit.crossing(camera, rig());
    ASSERT_NE(through, nullptr);
    EXPECT_EQ(through->object().name(), "Wall");
    // Facing the wall 5 cm from it: the near plane, 10 cm out, is in it.
    eye().setPosition({0, 1.5f, -2.95f});
    eye().setEulerAngles({0, 180, 0});
    EXPECT_NE(audit.crossing(camera, rig()), nullptr);
}

class ArmAuditOverScripts : public ::testing::TestWithParam<std::string> {
protected:
    ArmAuditOverScripts() {
        registerAllComponents();
        addNavigationScriptCommands();  // the job scripts check the guidance between their legs
        resetAllClassState();
        Settings::global().reset();
        setConsoleLogLevel(LogLevel::Error);
    }
    ~ArmAuditOverScripts() override { resetAllClassState(); }
};

TEST_P(ArmAuditOverScripts, NoFrameHasTheArmOrTheNearPlaneInACollider) {
    SessionOptions so;
    so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
    std::vector<std::string> messages;
    auto session = GameSession::open(so, messages);
    ASSERT_TRUE(session) << ::testing::PrintToString(messages);
    Application::of(session->engine()).setLauncher(Application::recordOnly());
    auto& audit = static_cast<ArmAudit&>(session->engine().addModule(std::make_unique<ArmAudit>(session->engine())));
    std::vector<std::string> errors;
    const auto script = ScenarioScript::readFile(std::string(VILAREJO_SOURCE_DIR) + "/" + GetParam(), errors);
    ASSERT_TRUE(script) << ::testing::PrintToString(errors);
    const auto failures = script->run(*session);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_GT(audit.rigged, 200) << "the script is seen through the rigged cameras";
    EXPECT_EQ(audit.frames, 0) << ::testing::PrintToString(audit.bad);
    std::cout << GetParam() << ": " << audit.rigged << " frames on an arm, " << audit.pulledIn << " of them pulled in\n";
}

// The tour, every car's drive round the block (however many cars there are), the driven jobs
// and the walls scenario.
std::vector<std::string> auditedScripts() {
    std::vector<std::string> out = {"scenes/tour.vsc"};
    std::vector<std::string> drives;
    for (const auto& e : std::filesystem::directory_iterator(std::string(VILAREJO_SOURCE_DIR) + "/tests/scenarios"))
        if (e.path().filename().string().rfind("town_drive_car", 0) == 0)
            drives.push_back("tests/scenarios/" + e.path().filename().string());
    std::sort(drives.begin(), drives.end());
    out.insert(out.end(), drives.begin(), drives.end());
    for (const char* s : {"town_moto", "town_gas_truck_driven", "town_freight_driven", "town_camera_walls"})
        out.push_back(std::string("tests/scenarios/") + s + ".vsc");
    return out;
}

INSTANTIATE_TEST_SUITE_P(TourAndDrives, ArmAuditOverScripts, ::testing::ValuesIn(auditedScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
