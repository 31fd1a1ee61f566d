/*
 * Creates the shared state on the first call; the language guarantees a single construction even
 * when threads race for it.
 */
#include "ActiveSceneState.h"

ActiveSceneState& ActiveSceneState::get()
{
    static ActiveSceneState state;
    return state;
}
