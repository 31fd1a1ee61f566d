// Vertex stage of the screen-quad programs: the blit quad in pixel units, placed by "ortho" and "model".
layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTexCoord0;

uniform mat4 ortho;
uniform mat4 model;

out vec2 texCoord0;

void main()
{
    texCoord0 = vertexTexCoord0;
    gl_Position = ortho * model * vec4(vertexPosition, 0.0, 1.0);
}
