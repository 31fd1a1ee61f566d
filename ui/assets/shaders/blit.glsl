// A texture drawn onto the quad, alpha included.
#ifdef VERTEX
#include "include/quad_vertex.glsl"
#endif

#ifdef FRAGMENT
in vec2 texCoord0;

uniform sampler2D tex0;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = texture(tex0, texCoord0);
}
#endif
