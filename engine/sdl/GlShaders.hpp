/*
 * Holds four vertex and fragment pairs as compile-time strings, one pair for each program. Where
 * the halves of a pair pass values on, the out and in names and types must match, and the uniform
 * names are what the C++ side looks up. The mesh pair shades geometry and compares it against a
 * depth map, the depth pair leaves depth alone, and the overlay and post pairs work on finished
 * pictures.
 */
#pragma once
// GLSL 3.30 sources of the GL backend's programs.

namespace eng::sdl::shaders {

// Meshes: lit (directional + ambient, optional shadow map, up to four point lights) or unlit,
// always colour x texture x vertex colour.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowVP;
uniform vec4 uMainST;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
  vNormal = uNormalMatrix * aNormal;
  vUV = aUV * uMainST.xy + uMainST.zw;
  vColor = aColor;
  vShadow = uShadowVP * world;
}
)";

// uLightDir points the way the light travels, so the diffuse term negates it; it must have unit
// length. The depth bias grows from 0.0015 facing the light to 0.0055 edge-on, which keeps
// surfaces from shadowing themselves. Points outside the map count as lit. Filtering averages nine
// comparisons: six lit give 0.667, which strength 0.5 turns into 0.833. A point light at half its
// range fades to 0.25. uPointCount must not exceed 4, the size of the arrays.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowMode;  // 0 none, 1 hard, 2 filtered
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];  // times the intensity
uniform float uPointRange[4];
out vec4 fragColor;

// Full at the light, falling smoothly to nothing at its range.
vec3 PointLight(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPos[i] - vWorld;
    float d = length(toLight);
    float fade = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
    float facing = d > 1e-4 ? max(dot(n, toLight / d), 0.0) : 1.0;
    sum += uPointColor[i] * facing * fade * fade;
  }
  return sum;
}

float ShadowLight(vec3 n) {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float slope = 1.0 - abs(dot(n, uLightDir));
  p.z -= 0.0015 + 0.004 * slope;
  float lit = 0.0;
  if (uShadowMode == 1) {
    lit = texture(uShadowMap, p);
  } else {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, p + vec3(x, y, 0) * uShadowTexel);
    lit /= 9.0;
  }
  return mix(1.0, lit, uShadowStrength);
}

void main() {
  vec4 base = uColor * texture(uMainTex, vUV) * vColor;
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  float shade = diffuse > 0.0 ? ShadowLight(n) : 1.0;
  vec3 light = uAmbient + uLightColor * diffuse * shade + PointLight(n);
  fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

// Takes the position from the same location as the mesh program, so one vertex layout can feed
// both.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// An empty main is enough, since the rasterised depth is written without any colour output.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The interface overlay: positions in screen pixels.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

// Glyphs are white with coverage in alpha, so the product tints them with the vertex colour.
inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Copies the scene into the shown picture; with post-processing on, adds a gentle contrast
// lift and a vignette.
inline constexpr const char* kPostVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Contrast pivots on 0.5, so 0.6 becomes 0.608. The 1.1 mix pushes colours away from their grey
// and can leave 0..1, hence the last clamp. The vignette spares the centre and dims a corner to
// about 0.78. Alpha is forced to 1.
inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform int uPost;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUV).rgb;
  if (uPost != 0) {
    c = clamp((c - 0.5) * 1.08 + 0.5, 0.0, 1.0);
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, 1.1);
    vec2 d = vUV - 0.5;
    c *= 1.0 - 0.35 * smoothstep(0.35, 0.85, length(d * vec2(1.0, 0.8)));
  }
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace eng::sdl::shaders
