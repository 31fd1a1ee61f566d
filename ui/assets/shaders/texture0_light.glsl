// The checker look: the texture, tiled, under one directional light, with ambient occlusion.
#ifdef VERTEX
#include "include/world_normal.glsl"

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec2 vertexTexcoord0;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 normalWS;
out vec2 texCoord0;

void main()
{
    normalWS = worldNormal(model, vertexNormal);
    texCoord0 = vertexTexcoord0;
    gl_Position = projection * view * model * vec4(vertexPosition, 1.0);
}
#endif

#ifdef FRAGMENT
#include "include/color_adjust.glsl"

in vec3 normalWS;
in vec2 texCoord0;

uniform sampler2D tex0;
uniform sampler2D ssaoTexture;
uniform vec3 lightDirWS;
uniform vec4 forceColor;
uniform vec2 resolution;
uniform float gamma;
uniform float opacity;
uniform float uvTiling = 1.0;

layout(location = 0) out vec4 frag_color;

void main()
{
    vec4 t = texture(tex0, texCoord0 * uvTiling);
    vec3 rgb = directionalShade(t.rgb, normalWS, lightDirWS);
    float alpha = t.a * opacity;
    rgb = applyGamma(rgb, gamma);
    rgb = applyForceColor(rgb, forceColor);
    rgb *= texture(ssaoTexture, gl_FragCoord.xy / resolution).r;
    frag_color = vec4(rgb, alpha);
}
#endif
