// The interface's colours and shapes, shared by the scene's controls, the HUD, the touch buttons
// and the controls menu, and the text as the player's language shows it.
#pragma once
#include "platform/core/Math.h"
#include "platform/services/Catalogue.h"

#include <imgui.h>

#include <string>

namespace ui {

// A text as the player's language shows it (the game keeps the Portuguese).
inline std::string tr(const std::string& source) { return Catalogue::global().shown(source); }

inline ImU32 rgba(float r, float g, float b, float a = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }
inline ImU32 rgba(const Color& c) { return rgba(c.r, c.g, c.b, c.a); }

inline constexpr float Rounding = 6;

inline const ImU32 ButtonColour = rgba(0.20f, 0.36f, 0.62f, 0.95f);
inline const ImU32 ButtonHover = rgba(0.26f, 0.44f, 0.74f, 0.95f);
inline const ImU32 ButtonDown = rgba(0.14f, 0.26f, 0.48f, 1.0f);
inline const ImU32 ButtonOff = rgba(0.30f, 0.30f, 0.32f, 0.85f);
// A switch that is on: the indicators' amber, with dark text.
inline const ImU32 ButtonLit = rgba(0.96f, 0.66f, 0.12f, 0.97f);
inline const ImU32 ButtonLitHover = rgba(1.0f, 0.76f, 0.30f, 0.97f);
inline const ImU32 TextOnLit = rgba(0.08f, 0.06f, 0.02f, 1);
inline const ImU32 TextOff = rgba(0.62f, 0.62f, 0.64f, 1);
inline const ImU32 TextOn = rgba(1, 1, 1, 1);
inline const ImU32 FocusRing = rgba(1.0f, 0.82f, 0.20f, 1);
inline const ImU32 FieldColour = rgba(0.04f, 0.05f, 0.08f, 0.95f);
inline const ImU32 Placeholder = rgba(0.55f, 0.58f, 0.62f, 1);
inline const ImU32 CaptionColour = rgba(0.92f, 0.94f, 0.98f, 1);
inline const ImU32 TrackColour = rgba(0.35f, 0.38f, 0.45f, 1);
inline const ImU32 KnobColour = rgba(0.95f, 0.95f, 0.98f, 1);

}  // namespace ui
