// UV view lines and tile guides in one colour.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

void main()
{
    gl_PointSize = 1.0;
    gl_Position = projection * view * model * vec4(vertexPosition, 1.0);
}
#endif

#ifdef FRAGMENT
uniform vec4 lineColor;
uniform float opacity;

layout(location = 0) out vec4 frag_color;

void main()
{
    frag_color = vec4(lineColor.rgb, lineColor.a * opacity);
}
#endif
