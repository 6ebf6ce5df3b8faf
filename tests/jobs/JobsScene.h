// The jobs test scene for the jobs' tests: every job, the trailer with twelve cars and the
// tow menus, as tools/make_jobs_scene.py writes it.
#pragma once
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class JobsSceneTest : public EngineFixture {
protected:
    static std::string sceneText() {
        std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/tests/scenes/jobs.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetUp() override {
        loadScene("jobs", sceneText());
        frames(1);
    }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    Vec3 at(const std::string& path) { return object(path).position(); }
    Quat heading(const std::string& path) { return object(path).rotation(); }

    // Collects warning lines from here on (the fixture keeps only errors).
    void watchWarnings() {
        setLogObserver(
            [](LogLevel level, std::string_view text, void* self) {
                if (level == LogLevel::Warning) static_cast<std::vector<std::string>*>(self)->emplace_back(text);
            },
            &warnings);
    }
    std::vector<std::string> warnings;
};

inline void expectSamePlace(const Vec3& seen, const Vec3& want) {
    EXPECT_NEAR(seen.x, want.x, 1e-4f);
    EXPECT_NEAR(seen.y, want.y, 1e-4f);
    EXPECT_NEAR(seen.z, want.z, 1e-4f);
}

inline void expectSameRotation(const Quat& seen, const Quat& want) { EXPECT_NEAR(std::abs(glm::dot(seen, want)), 1.0f, 1e-5f); }
