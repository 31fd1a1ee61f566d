// Shows the clip-space position as colour.
#ifdef VERTEX
#include "include/clip_quad_vertex.glsl"
#endif

#ifdef FRAGMENT
in vec2 clipPosition;

uniform float t;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = vec4(clipPosition.x, clipPosition.y, 1.0, 1.0);
}
#endif
