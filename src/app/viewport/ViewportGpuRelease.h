#pragma once

// Releases every GPU object the viewport holds in process-wide state: the render scenes, the built-in
// programs, the look texture and the frame's buffers. Call it with the context they were made in
// current (the renderer's end): destructors that run later, at process exit, have no context and could
// release nothing. A renderer made afterwards sets the pipeline up again; scenes loaded before are gone
// from the views.
void releaseViewportGpuResources();
