// The renderer's GLSL, written once for OpenGL 3.3 core and OpenGL ES 3.0 (ShaderProgram puts
// the version and precision lines in front).
#pragma once

namespace shaders {

// Lit and unlit meshes: the sun with its shadow map, point and spot lights (per pixel, the
// rest per vertex), ambient light from the sky and the ground, distance fog; built in
// variants by #defines (see the source).
extern const char* const MeshVertex;
extern const char* const MeshFragment;
// Depth only, for the shadow map.
extern const char* const DepthVertex;
extern const char* const DepthFragment;
// The sky behind everything: a full-screen triangle looking up the view direction.
extern const char* const SkyVertex;
extern const char* const SkyFragment;
// World-space triangles with one colour and a texture: line ribbons and text labels (the
// font atlas is a one-channel texture: uAlphaTexture picks its red channel as coverage).
extern const char* const WorldVertex;
extern const char* const WorldFragment;
// One flat colour (the benchmark's references: the depth vertex shader in front of it for
// meshes, the fill vertex shader for a full-screen quad).
extern const char* const FlatFragment;
extern const char* const FillVertex;
// The anti-aliasing edge filter over the finished frame (with FillVertex).
extern const char* const EdgeFilterFragment;
// Lens flares: screen-sized sprites at a world point.
extern const char* const FlareVertex;
extern const char* const FlareFragment;
// The interface over the frame (Dear ImGui's triangles): window pixels, a colour per vertex times
// the font atlas or an image.
extern const char* const InterfaceVertex;
extern const char* const InterfaceFragment;

}  // namespace shaders
