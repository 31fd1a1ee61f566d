// Wireframe and seam lines: each segment becomes a screen-aligned strip, its edges faded over 2 pixels.
#ifdef VERTEX
layout(location = 0) in vec3 position;

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
uniform vec4 color;
uniform float lineWidth;

out VertexData {
    vec4 color;
    float size;
} vertexOut;

void main()
{
    vertexOut.color = color;
    vertexOut.size = max(lineWidth, 2.0);
    gl_Position = projection * view * model * vec4(position, 1.0);
}
#endif

#ifdef GEOMETRY
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;

uniform vec2 viewport;

in VertexData {
    vec4 color;
    float size;
} vertexIn[];

out vec4 lineColor;
noperspective out float edgeDistance;
noperspective out float lineSize;

void emitCorner(vec2 ndc, vec4 clip, float distance, int end)
{
    gl_Position = vec4(ndc * clip.w, clip.z, clip.w);
    edgeDistance = distance;
    lineSize = vertexIn[end].size;
    lineColor = vertexIn[end].color;
    EmitVertex();
}

void main()
{
    vec4 c0 = gl_in[0].gl_Position;
    vec4 c1 = gl_in[1].gl_Position;
    vec2 p0 = c0.xy / c0.w;
    vec2 p1 = c1.xy / c1.w;
    vec2 along = vec2(p0.x - p1.x, (p0.y - p1.y) * viewport.y / viewport.x);
    vec2 dir = length(along) > 0.0 ? normalize(along) : vec2(1.0, 0.0); // a segment seen end-on
    vec2 t = vec2(-dir.y, dir.x);
    float size0 = vertexIn[0].size;
    float size1 = vertexIn[1].size;
    vec2 o0 = t * size0 / viewport;
    vec2 o1 = t * size1 / viewport;
    emitCorner(p0 - o0, c0, -size0, 0);
    emitCorner(p0 + o0, c0, size0, 0);
    emitCorner(p1 - o1, c1, -size1, 1);
    emitCorner(p1 + o1, c1, size1, 1);
    EndPrimitive();
}
#endif

#ifdef FRAGMENT
const float antialiasWidth = 2.0;

in vec4 lineColor;
noperspective in float edgeDistance;
noperspective in float lineSize;

uniform float opacity;

layout(location = 0) out vec4 frag_color;

void main()
{
    float d = abs(edgeDistance) / lineSize;
    // Falls from 1 to 0 over the outer 2 pixels (written rising, as GLSL leaves reversed edges undefined).
    float fade = 1.0 - smoothstep(1.0 - antialiasWidth / lineSize, 1.0, d);
    frag_color = vec4(lineColor.rgb, lineColor.a * fade * opacity);
}
#endif
