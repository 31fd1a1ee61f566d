// A texture over a quad given in clip space.
#ifdef VERTEX
#include "include/clip_quad_vertex.glsl"
#endif

#ifdef FRAGMENT
in vec2 clipPosition;

uniform sampler2D tex0;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = texture(tex0, (clipPosition + 1.0) * 0.5);
}
#endif
