#include "RendererStorage.h"

RendererStorage rendererStorage;

RendererStorage& getRendererStorage()
{
    return rendererStorage;
}
