// The stretch look: the per-vertex stretch colour.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 3) in vec4 vertexColor;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec4 color;

void main()
{
    color = vertexColor;
    gl_Position = projection * view * model * vec4(vertexPosition, 1.0);
}
#endif

#ifdef FRAGMENT
#include "include/color_adjust.glsl"

in vec4 color;

uniform float opacity;
uniform vec4 forceColor;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = vec4(applyForceColor(color.rgb, forceColor), opacity);
}
#endif
