// The GLSL sources.
#include "platform/render/ShaderSources.h"

namespace shaders {

// A lamp lights a surface it grazes (the road ahead of a headlight) more than a bare cosine
// would, as the eye expects of a beam: the square root of the cosine.
// Lamps per pixel come from the lamp grid (LampGrid): the cell under the pixel names up to
// PIXEL_LIGHTS lamps, whose data are three texels each (position and range, colour times
// intensity and kind: 0 point, 1 spot, direction and the cosine of the half cone). Four more
// per vertex, as uniforms.
#define LIGHTS                                                                                     \
    "const int MaxVertexLights = 4;\n"                                                             \
    "uniform int uVertexLightCount;\n"                                                             \
    "uniform vec4 uVertexLightPos[MaxVertexLights];\n"                                             \
    "uniform vec4 uVertexLightColor[MaxVertexLights];\n"                                           \
    "uniform vec4 uVertexLightDir[MaxVertexLights];\n"                                             \
    "vec3 lampLight(vec4 pos, vec4 color, vec4 dir, vec3 p, vec3 n) {\n"                           \
    "    vec3 toLight = pos.xyz - p;\n"                                                            \
    "    float d = length(toLight);\n"                                                             \
    "    vec3 l = toLight / max(d, 1e-4);\n"                                                       \
    "    float fall = clamp(1.0 - (d * d) / (pos.w * pos.w), 0.0, 1.0);\n"                         \
    "    fall *= fall;\n"                                                                          \
    "    if (color.w > 0.5) fall *= smoothstep(dir.w, mix(dir.w, 1.0, 0.25), dot(-l, dir.xyz));\n" \
    "    return color.rgb * fall * sqrt(max(dot(n, l), 0.0));\n"                                   \
    "}\n"

// The mesh shaders are built in variants (MeshPrograms puts the #defines in front), so a
// draw runs only the code its surfaces and the frame's lights call for: UNLIT (no light at
// all), TEXTURED (a texture other than plain white), SHADOWS (the sun's map is looked up),
// SHINY (metal or a gloss: highlights), PIXEL_LIGHTS (lamps per pixel, a constant count),
// VERTEX_LIGHTS (lamps per vertex), FOG, VERTEX_SUN (the sun's and the sky's light worked out
// per vertex: the same on a flat face, a little softer on a curved one; only for a dull
// surface without lamps per pixel).
const char* const MeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec4 aColor;
in vec4 aSurface;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uSunDir;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vSurface;
out vec4 vShadow;
out vec3 vVertexLight;
out float vSunLight;
)" LIGHTS R"(
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#if UNLIT
    vNormal = vec3(0.0, 1.0, 0.0);
#else
    // The inverse transpose of a turn times a scale along the object's axes, without an
    // inverse per vertex: the normal divided by each axis's squared length, then turned.
    mat3 m = mat3(model);
    vNormal = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
#endif
    vUv = aUv;
    vColor = aColor;
    vSurface = aSurface;
#if SHADOWS
    vShadow = uShadowMatrix * world;
#else
    vShadow = vec4(0.0, 0.0, 0.0, 1.0);
#endif
    vVertexLight = vec3(0.0);
    vSunLight = 0.0;
#if VERTEX_SUN
    vVertexLight = mix(uGroundAmbient, uSkyAmbient, vNormal.y * 0.5 + 0.5);
    vSunLight = max(dot(vNormal, uSunDir), 0.0);
#endif
#if VERTEX_LIGHTS && !UNLIT
    for (int i = 0; i < MaxVertexLights; ++i) {
        if (i >= uVertexLightCount) break;
        vVertexLight += lampLight(uVertexLightPos[i], uVertexLightColor[i], uVertexLightDir[i], vWorld, vNormal);
    }
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const MeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vSurface;
in vec4 vShadow;
in vec3 vVertexLight;
in float vSunLight;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uPartColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uWetness;
uniform float uNightGlow;
out vec4 fragColor;
)" LIGHTS R"(
#if PIXEL_LIGHTS > 0
uniform sampler2D uLampCells;
uniform sampler2D uLampData;
uniform vec3 uLampGrid;  // the grid's corner (x, z) and cells a metre
vec3 gridLamps(vec3 p, vec3 n) {
    ivec2 cell = ivec2(floor((p.xz - uLampGrid.xy) * uLampGrid.z));
    if (any(lessThan(cell, ivec2(0))) || any(greaterThanEqual(cell, textureSize(uLampCells, 0)))) return vec3(0.0);
    vec4 ids = texelFetch(uLampCells, cell, 0) * 255.0 + 0.5;
    vec3 sum = vec3(0.0);
    for (int k = 0; k < PIXEL_LIGHTS; ++k) {
        int i = int(ids[k]);
        if (i >= 255) break;
        sum += lampLight(texelFetch(uLampData, ivec2(3 * i, 0), 0), texelFetch(uLampData, ivec2(3 * i + 1, 0), 0),
                         texelFetch(uLampData, ivec2(3 * i + 2, 0), 0), p, n);
    }
    return sum;
}
#endif

#if SHADOWS
float sunShadow() {
    vec3 s = vShadow.xyz / vShadow.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // One lookup: with the map's linear filter it compares the four nearest texels and blends
    // them; with the nearest filter (the cheaper presets) it compares one.
    float lit = texture(uShadowMap, s);
    // Fades out towards the shadow distance, so its edge is not a line on the ground.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    return mix(1.0, lit, smoothstep(0.0, 0.05, min(edge.x, edge.y)));
}
#endif

void main() {
#if TEXTURED
    vec4 base = texture(uMainTex, vUv) * vColor * uPartColor;
#else
    vec4 base = vColor * uPartColor;
#endif
#if !UNLIT
    // A wet road, pavement or ground: darker, with a sheen of the sky.
    float wet = uWetness * smoothstep(0.7, 0.95, vNormal.y);
    base.rgb *= 1.0 - 0.45 * wet;
#endif
#if UNLIT
    vec3 color = base.rgb;
#elif VERTEX_SUN
    // The ambient and the lamps per vertex came in together.
#if SHADOWS
    vec3 color = base.rgb * (vVertexLight + uSunColor * (vSunLight * sunShadow()));
#else
    vec3 color = base.rgb * (vVertexLight + uSunColor * vSunLight);
#endif
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 diffuse = ambient + vVertexLight;
#if SHADOWS
    vec3 lights = uSunColor * (max(dot(n, uSunDir), 0.0) * sunShadow());
#else
    vec3 lights = uSunColor * max(dot(n, uSunDir), 0.0);
#endif
    diffuse += lights;
#if PIXEL_LIGHTS > 0
    diffuse += gridLamps(vWorld, n);
#endif
#if SHINY
    vec3 v = normalize(uCameraPos - vWorld);
    float metallic = clamp(vSurface.x, 0.0, 1.0);
    float smoothness = clamp(vSurface.y, 0.0, 1.0);
    vec3 h = normalize(uSunDir + v);
    float shininess = exp2(10.0 * smoothness + 1.0);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0 * smoothness;
    vec3 highlightColor = mix(vec3(0.04), base.rgb, metallic);
    vec3 color = base.rgb * diffuse * (1.0 - 0.6 * metallic) + highlightColor * lights * highlight;
    // A little of the sky in metal and smooth paint.
    color += highlightColor * uSkyAmbient * smoothness * 0.3;
#else
    // Neither metal nor gloss: the highlight terms above are all zero.
    vec3 color = base.rgb * diffuse;
#endif
#endif
#if !UNLIT
    color += uSkyAmbient * (wet * 0.12);
    // Lit windows and lamps glow at night; a window's share of them (vSurface.z) is lit, the
    // others dark, chosen by where it is.
    if (vSurface.w > 0.0) {
        vec3 cell = floor(vWorld * 0.45);
        float pick = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        color += mix(base.rgb, vec3(1.0, 0.78, 0.45), 0.75) * vSurface.w * uNightGlow * step(pick, vSurface.z);
    }
#endif
#if FOG
    vec3 toEye = uCameraPos - vWorld;
    color = mix(uFogColor, color, exp(-dot(toEye, toEye) * (uFogDensity * uFogDensity)));
#endif
    fragColor = vec4(color, base.a);
}
)";

// Takes the same instance columns as MeshVertex and applies them in the same order, model first
// and then uViewProj, so a mesh lands in the depth pass where its model matrix puts it. Normals,
// colours and surface values are not needed for that and are not read.
const char* const DepthVertex = R"(
in vec3 aPosition;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The constant colour carries no information; the useful result is the depth the rasteriser
// produces, which this shader leaves unaltered.
const char* const DepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Makes one screen-covering triangle from gl_VertexID, without any vertex attribute: ids 0, 1 and
// 2 give (-1,-1), (3,-1) and (-1,3). Depth equals w, which puts the sky exactly on the far plane:
// against a depth buffer cleared to 1 it passes a less-or-equal test but not a strict less.
const char* const SkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform float uRotation;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uTint;
uniform float uCloudCover;  // 0 scattered clouds to 1 a grey sheet
uniform float uNight;       // 0 by day to 1 at night: the clouds are dark
uniform sampler2D uClouds;
out vec4 fragColor;

void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 color;
    if (up > 0.0) {
        vec3 sky = mix(uHorizon, uZenith, pow(up, 0.6));
        // Clouds on a sheet overhead, turned about the vertical with the sky.
        float c = cos(uRotation), s = sin(uRotation);
        vec2 q = vec2(c * dir.x - s * dir.z, s * dir.x + c * dir.z) / (up + 0.08);
        float cloud = texture(uClouds, q * 0.35).r * 0.7 + texture(uClouds, q * 1.1 + 0.37).r * 0.3;
        cloud = smoothstep(0.5 - 0.45 * uCloudCover, 0.8 - 0.3 * uCloudCover, cloud) * smoothstep(0.0, 0.15, up);
        vec3 cloudColor = mix(uHorizon, vec3(1.0), 0.8 * (1.0 - 0.75 * uCloudCover)) * (0.75 + 0.25 * uSunColor);
        sky = mix(sky, cloudColor * (1.0 - 0.9 * uNight), cloud * (0.8 + 0.15 * uCloudCover));
        float sun = max(dot(dir, uSunDir), 0.0);
        sky += uSunColor * (pow(sun, 800.0) * 4.0 + pow(sun, 12.0) * 0.15);
        color = mix(uHorizon * 0.9, sky, smoothstep(0.0, 0.004, up));
    } else {
        color = mix(uHorizon * 0.9, uGround, smoothstep(0.0, 0.2, -up));
    }
    fragColor = vec4(color * uTint.rgb, 1.0);
}
)";

// Positions arrive already in world space, so there is no model matrix, and vWorld passes them on
// unchanged for the fog distance.
const char* const WorldVertex = R"(
in vec3 aPosition;
in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const WorldFragment = R"(
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uAlphaTexture;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = uAlphaTexture == 1 ? vec4(uColor.rgb, uColor.a * t.r) : t * uColor;
    if (c.a < 0.02) discard;
    float d = length(uCameraPos - vWorld) * uFogDensity;
    fragColor = vec4(mix(uFogColor, c.rgb, exp(-d * d)), c.a);
}
)";

// Corners are offset after projection, and multiplying by c.w cancels the perspective divide, so a
// flare keeps its screen size at any distance: a half size of 0.1 reaches a twentieth of the
// viewport to each side. The depth shift is scaled by c.w likewise, making it a constant 0.02 in
// normalised device depth.
const char* const FlareVertex = R"(
in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform vec2 uHalfSize;
out vec2 vCorner;
void main() {
    vCorner = aPosition.xy;
    vec4 c = uViewProj * vec4(uCentre, 1.0);
    // Pulled a little towards the camera so the lamp's own glass does not hide it.
    c.z -= 0.02 * c.w;
    c.xy += aPosition.xy * uHalfSize * c.w;
    gl_Position = c;
}
)";

const char* const FlareFragment = R"(
in vec2 vCorner;
uniform vec4 uColor;
uniform float uBrightness;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    float glow = pow(1.0 - r, 2.5) + 0.6 * pow(max(1.0 - r * 4.0, 0.0), 1.5);
    float rays = pow(max(1.0 - abs(vCorner.y) * 12.0, 0.0), 2.0) * (1.0 - r) * 0.5;
    fragColor = vec4(uColor.rgb * (glow + rays) * clamp(uBrightness, 0.0, 4.0), 1.0);
}
)";

const char* const InterfaceVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColour;
void main() {
    fragUv = uv;
    fragColour = colour;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

const char* const InterfaceFragment = R"(
uniform sampler2D image;
in vec2 fragUv;
in vec4 fragColour;
out vec4 outColour;
void main() { outColour = fragColour * texture(image, fragUv); }
)";

const char* const FlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

const char* const FillVertex = R"(
in vec3 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

// An edge filter after the frame (after the fast approximate kind): where the luma of a
// pixel's diagonal neighbours says an edge crosses it, the picture is blended along the edge
// from two taps; flat areas keep their pixel. Reads the frame at its own resolution and writes
// it at the screen's, so it also does the stretching. The neighbours are read as whole texels
// (no filtering: a software rasteriser filters each tap on the CPU), only the pixel itself and
// the two taps along the edge are filtered.
const char* const EdgeFilterFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(uFrame, 0) - 1;
    ivec2 t = ivec2(vUv / uTexel);
    float lnw = luma(texelFetch(uFrame, clamp(t + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lne = luma(texelFetch(uFrame, clamp(t + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lsw = luma(texelFetch(uFrame, clamp(t + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lse = luma(texelFetch(uFrame, clamp(t + ivec2(1, 1), ivec2(0), last), 0).rgb);
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uFrame, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    fragColor = vec4(a, 1.0);
}
)";

#undef LIGHTS

}  // namespace shaders
