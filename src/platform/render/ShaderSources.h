// The renderer's GLSL, written once for OpenGL 3.3 core and OpenGL ES 3.0 (ShaderProgram puts
// the version and precision lines in front).
#pragma once

namespace shaders {

// Lit and unlit meshes: the sun with its shadow map, point and spot lights (per pixel, the
// rest per vertex), ambient light from the sky and the ground, distance fog.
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
// Lens flares: screen-sized sprites at a world point.
extern const char* const FlareVertex;
extern const char* const FlareFragment;

}  // namespace shaders
