// The HUD the interface draws over every scene: the town's minimap at the top right, and the
// notice that progress is not being saved while the save cannot be written.
#pragma once

class Engine;
struct ImDrawList;
struct ImFont;
struct UiRect;

namespace hud {

// Where the minimap is drawn over the scene's interface, in reference pixels.
UiRect minimapRect(const UiRect& screen);
// The renderer's minimap (`mapTexture`, 0 for none) with the player's mark at its centre,
// while the pause menu is closed.
void drawMinimap(ImDrawList& dl, Engine& engine, const UiRect& screen, float scale, unsigned mapTexture);
// While the save cannot be written (a full disk, a read-only folder), the player is told so
// over everything else, at the right under the minimap, until a write succeeds again.
void drawSaveNotice(ImDrawList& dl, Engine& engine, const UiRect& screen, float scale, ImFont& font);

}  // namespace hud
