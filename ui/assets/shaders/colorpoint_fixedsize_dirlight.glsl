// The point-cloud look: square points of a fixed pixel size under one directional light.
#ifdef VERTEX
#include "include/world_normal.glsl"

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float pointSize;

out vec3 normalWS;

void main()
{
    normalWS = worldNormal(model, vertexNormal);
    gl_PointSize = pointSize;
    gl_Position = projection * view * model * vec4(vertexPosition, 1.0);
}
#endif

#ifdef FRAGMENT
#include "include/color_adjust.glsl"

in vec3 normalWS;

uniform vec3 lightDirWS;
uniform vec4 color;
uniform vec4 forceColor;
uniform float brightness;
uniform float gamma;
uniform float opacity;

layout(location = 0) out vec4 frag_color;

void main()
{
    vec3 rgb = directionalShade(color.rgb, normalWS, lightDirWS);
    float alpha = color.a * opacity;
    rgb += brightness;
    rgb = applyGamma(rgb, gamma);
    rgb = applyForceColor(rgb, forceColor);
    frag_color = vec4(rgb, alpha);
}
#endif
