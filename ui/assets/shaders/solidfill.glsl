// A clip-space quad in one colour, its rgb scaled by t.
#ifdef VERTEX
#include "include/clip_quad_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform vec4 color;
uniform float t;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = color * vec4(t, t, t, 1.0);
}
#endif
