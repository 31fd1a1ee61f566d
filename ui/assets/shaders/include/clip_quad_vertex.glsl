// Vertex stage of the programs whose quad is given in clip space.
layout(location = 0) in vec2 vertexPosition;

out vec2 clipPosition;

void main()
{
    clipPosition = vertexPosition;
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
}
