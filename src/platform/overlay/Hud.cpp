// The minimap's frame and the unsaved-progress notice.
#include "platform/overlay/Hud.h"

#include "platform/core/Engine.h"
#include "platform/overlay/UiPalette.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiLayout.h"

#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {
// The minimap, top right, in reference pixels.
constexpr float MapSize = 180;
constexpr float MapMargin = 16;
// Where the notice that progress is not being saved begins, under the minimap (reference pixels).
constexpr float SaveNoticeTop = 206;
}  // namespace

namespace hud {

UiRect minimapRect(const UiRect& screen) { return {screen.w - MapMargin - MapSize, MapMargin, MapSize, MapSize}; }

void drawMinimap(ImDrawList& dl, Engine& engine, const UiRect& screen, float s, unsigned mapTexture) {
    if (!mapTexture || PauseMenu::openIn(engine)) return;
    const UiRect m = minimapRect(screen);
    const ImVec2 a(m.x * s, m.y * s), b(m.right() * s, m.bottom() * s);
    dl.AddRectFilled(ImVec2(a.x - 3 * s, a.y - 3 * s), ImVec2(b.x + 3 * s, b.y + 3 * s), ui::rgba(0.05f, 0.06f, 0.09f, 0.9f),
                     ui::Rounding * s);
    // The map texture is drawn bottom-up, as GL stores it.
    dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(mapTexture)), a, b, ImVec2(0, 1), ImVec2(1, 0));
    const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
    dl.AddTriangleFilled(ImVec2(c.x, c.y - 8 * s), ImVec2(c.x - 6 * s, c.y + 6 * s), ImVec2(c.x + 6 * s, c.y + 6 * s), ui::FocusRing);
}

void drawSaveNotice(ImDrawList& dl, Engine& engine, const UiRect& screen, float s, ImFont& font) {
    if (!engine.store().saveStatus().failing) return;
    const std::string shown = ui::tr("O progresso não está sendo salvo");
    const char* notice = shown.c_str();
    const ImVec2 size = font.CalcTextSizeA(font.FontSize, 1e9f, 0, notice);
    const float pad = RectLayout::TextPadding * 2 * s;
    const ImVec2 b((screen.w - 16) * s, (SaveNoticeTop + 40) * s);
    const ImVec2 a(b.x - size.x - 2 * pad, SaveNoticeTop * s);
    dl.AddRectFilled(a, b, ui::rgba(0.70f, 0.10f, 0.10f, 0.95f), ui::Rounding * s);
    dl.AddText(&font, font.FontSize, ImVec2(std::floor(a.x + pad), std::floor((a.y + b.y - size.y) / 2)), ui::TextOn, notice);
}

}  // namespace hud
