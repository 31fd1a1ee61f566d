// Lines widened in clip space to quads of one colour.
#ifdef VERTEX
layout(location = 0) in vec3 position;

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;

void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
}
#endif

#ifdef GEOMETRY
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;

uniform float lineWidth;

void main()
{
    vec4 c0 = gl_in[0].gl_Position;
    vec4 c1 = gl_in[1].gl_Position;
    vec2 along = c1.xy - c0.xy;
    vec2 dir = length(along) > 0.0 ? normalize(along) : vec2(1.0, 0.0);
    vec4 offset = vec4(vec2(-dir.y, dir.x) * lineWidth * 0.5, 0.0, 0.0);
    gl_Position = c0 - offset;
    EmitVertex();
    gl_Position = c0 + offset;
    EmitVertex();
    gl_Position = c1 - offset;
    EmitVertex();
    gl_Position = c1 + offset;
    EmitVertex();
    EndPrimitive();
}
#endif

#ifdef FRAGMENT
uniform vec4 color;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = color;
}
#endif
