// The list of component kinds in docs/kinds.md is the registry the game builds: every kind a
// scene may name is listed, and nothing listed is unknown to it.
#include "app/GameComponents.h"
#include "platform/core/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

TEST(KindsDocTest, TheDocumentListsExactlyTheRegisteredKinds) {
    registerAllComponents();
    std::set<std::string> registered;
    for (const auto& type : ComponentRegistry::global().types()) registered.insert(type->kind());

    std::ifstream doc(std::string(VILAREJO_SOURCE_DIR) + "/docs/kinds.md");
    ASSERT_TRUE(doc) << "docs/kinds.md is missing: run tools/make_kinds_doc.py";
    std::set<std::string> listed;
    const std::regex row("^\\| `([^`]+)` \\|");
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) listed.insert(m[1]);
    }
    for (const std::string& kind : registered) EXPECT_TRUE(listed.count(kind)) << kind << " is not in docs/kinds.md";
    for (const std::string& kind : listed) EXPECT_TRUE(registered.count(kind)) << kind << " in docs/kinds.md is not a registered kind";
}
