// The viewport background: the centre colour up to half way to the edges, then a smooth turn to the border colour.
#ifdef VERTEX
#include "include/quad_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform vec2 resolution;
uniform vec4 colorCenter;
uniform vec4 colorBorder;

layout(location = 0) out vec4 frag_color;

void main()
{
    vec2 p = 2.0 * gl_FragCoord.xy / resolution - 1.0;
    float d = length(p) - 0.5;
    frag_color = mix(colorCenter, colorBorder, smoothstep(0.0, 1.0, d));
}
#endif
