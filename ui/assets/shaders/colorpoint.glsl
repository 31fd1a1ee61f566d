// Round points in their vertex colour that grow as the camera comes close.
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 3) in vec4 vertexColor;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float pointSize;

out vec4 color;

void main()
{
    vec4 viewPosition = view * model * vec4(vertexPosition, 1.0);
    float distance = length(viewPosition.xyz);
    gl_PointSize = max(pointSize, pointSize / (distance * distance));
    color = vertexColor;
    gl_Position = projection * viewPosition;
}
#endif

#ifdef FRAGMENT
in vec4 color;

layout(location = 0) out vec4 frag_color;

void main()
{
    if (length(gl_PointCoord - vec2(0.5)) > 0.5)
        discard;
    frag_color = color;
}
#endif
